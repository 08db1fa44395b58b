/*
 * Ties a named object to its components, its place in the hierarchy and the World. Components
 * enter through Attach, which registers them with the World. Activity is held as the object's own
 * flag plus a cached effective state, and a change of the flag is pushed down the children, with
 * the World told at each object that flips. Messages go to components by operation name, and the
 * static searches return active objects only.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/scene/Operations.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <fmt/format.h>
#include <typeinfo>

namespace engine {

namespace {
uint64_t g_layerChanges = 0;
}  // namespace

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() {
    // Component destructors run one by one after this body. Marking them all dead first makes a
    // weak handle to a sibling read as none while they go.
    MarkDead();
    for (auto& c : components_) c->MarkDead();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    GameObject* go = World::Get().TargetScene().NewObject(name);
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

bool GameObject::IsTemplate() const { return scene_ && scene_->GetKind() == Scene::Kind::TemplateStore; }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A game object's layer must be in 0..31, got {}", layer);
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    // Counts real changes only: setting the same layer again returns above, so caches keyed on
    // this counter stay valid.
    ++g_layerChanges;
}

uint64_t GameObject::LayerChanges() { return g_layerChanges; }

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* c : transform_.Children()) c->gameObject().SetLayerRecursively(layer);
}

// Owner and transform must be set before registration, since the component's accessors dereference
// them. ComponentsChanged drops the cached GetComponent answers, so an earlier null for this type
// isn't returned again.
void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->transform_ = &transform_;
    components_.push_back(std::move(c));
    ComponentsChanged();
    World::Get().RegisterComponent(raw);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_.Parent();
    // Under an inactive parent only the object's own flag changes: the effective state stays
    // false, so the refresh returns early and no hooks run.
    RefreshActiveState(p ? p->gameObject().ActiveInHierarchy() : true);
}

void GameObject::RefreshActiveState(bool parentActive) {
    RefreshActiveState(World::Get(), parentActive);
}

void GameObject::RefreshActiveState(World& world, bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Children follow this object's effective state; when it holds, theirs holds too.
    if (now == activeInHierarchy_) return;
    // Stored before the World is told, so hooks that ask for ActiveInHierarchy see the new state.
    activeInHierarchy_ = now;
    // Components of this object first, then the children, in order.
    world.ComponentsActiveChanged(*this);
    const std::vector<Transform*>& children = transform_.Children();
    const size_t n = children.size();
    if (n == 0) return;
    // A hook may re-parent children while we walk them, so walk a copy; small ones stay off the heap.
    constexpr size_t kInline = 16;
    Transform* inlineKids[kInline];
    std::vector<Transform*> heapKids;
    Transform* const* kids = inlineKids;
    if (n <= kInline) {
        for (size_t i = 0; i < n; ++i) inlineKids[i] = children[i];
    } else {
        heapKids = children;
        kids = heapKids.data();
    }
    // Passes the member rather than `now`: if a hook toggles this object during the walk, the
    // remaining children follow its current state.
    for (size_t i = 0; i < n; ++i) kids[i]->gameObject().RefreshActiveState(world, activeInHierarchy_);
}

bool GameObject::SendMessage(const std::string& name, const std::any& arg) {
    bool any = false;
    // A called operation may add or destroy components. The weak copies keep the loop valid:
    // destroyed ones are skipped, and ones added meanwhile are not called in this pass.
    std::vector<Weak<Component>> list;
    for (auto& c : components_) list.emplace_back(c.get());
    for (auto& w : list)
        if (Component* c = w.Get()) any |= Operations::Call(*c, name, arg);
    return any;
}

bool GameObject::BroadcastMessage(const std::string& name, const std::any& arg) {
    if (!activeInHierarchy_) return false;
    bool any = SendMessage(name, arg);
    // Copied because a handler may re-parent children during the loop. Inactive children drop out
    // through the check at the top of their own call.
    std::vector<Transform*> kids = transform_.Children();
    for (Transform* c : kids) any |= c->gameObject().BroadcastMessage(name, arg);
    return any;
}

bool GameObject::SendMessageUpwards(const std::string& name, const std::any& arg) {
    bool any = false;
    // The parent is read after the handlers ran, so re-parenting in a handler changes where the
    // message goes next.
    for (GameObject* g = this; g; g = g->transform_.Parent() ? &g->transform_.Parent()->gameObject() : nullptr)
        any |= g->SendMessage(name, arg);
    return any;
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    if (nameOrPath.find('/') != std::string::npos) {
        std::string path = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
        size_t slash = path.find('/');
        // "/root/child/leaf" gives root "root" and rest "child/leaf". "/root" has no further
        // slash, so rest is empty and the root itself is the candidate.
        std::string root = path.substr(0, slash);
        std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
        GameObject* found = nullptr;
        for (Scene* s : {&World::Get().ActiveScene(), &World::Get().PersistentScene()}) {
            for (GameObject* r : s->RootObjects()) {
                if (r->Name() != root || r->destroyPending_) continue;
                GameObject* cand = r;
                if (!rest.empty()) {
                    Transform* t = r->transform().Find(rest);
                    cand = t ? &t->gameObject() : nullptr;
                }
                // An inactive or missing match does not end the search; another root with the same
                // name may still hold an active one.
                if (cand && cand->ActiveInHierarchy()) return cand;
            }
        }
        return found;
    }
    GameObject* found = nullptr;
    // The callback cannot stop the walk, so `!found` keeps the first match from being replaced by
    // later ones.
    World::Get().ForEachObject([&](GameObject* g) {
        if (!found && g->ActiveInHierarchy() && g->Name() == nameOrPath) found = g;
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    World::Get().ForEachObject([&](GameObject* g) {
        if (!found && g->ActiveInHierarchy() && g->tag_ == tag) found = g;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    World::Get().ForEachObject([&](GameObject* g) {
        if (g->ActiveInHierarchy() && g->tag_ == tag) out.push_back(g);
    });
    return out;
}

std::string GameObject::DebugString() const {
    std::string s = fmt::format("{} (active {}, layer {}, tag {})", transform_.Path(), activeSelf_, layer_, tag_);
    // Dereferencing gives the component's dynamic type; the text of name() depends on the compiler
    // and may be mangled.
    for (const auto& c : components_) s += fmt::format(" [{}]", typeid(*c).name());
    return s;
}

}  // namespace engine
