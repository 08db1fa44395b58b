#pragma once
// A named object in a scene: tag, layer, active flag, transform, components and children.
#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Scene;
class World;

class GameObject : public Object {
public:
    // A new active object at the root of the scene being built, else of the active scene.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& Tag() const { return tag_; }
    void SetTag(const std::string& tag) { tag_ = tag; }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    // Rises whenever any object's layer changes, so caches of layers know when to read them again.
    static uint64_t LayerChanges();
    // Sets the layer of this object and everything below it.
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Runs enable or disable hooks of everything whose effective state changes, at once.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* GetScene() const { return scene_; }
    // The template this object was made from ("" when none).
    const std::string& TemplateName() const { return templateName_; }
    bool IsTemplate() const;

    // --- components ---
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // First component of type T (or derived, or implementing interface T) on this object.
    template <typename T>
    T* GetComponent() const {
        // Answers are kept per type until the component list changes: per-frame code asks the
        // same objects again and again, and each failed cast of the walk compares type names.
        const std::type_info* type = &typeid(T);
        if (lookupsVersion_ != componentsVersion_) {
            lookups_.clear();
            lookupsVersion_ = componentsVersion_;
        }
        for (const Lookup& l : lookups_)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    break;
                }
        lookups_.push_back({type, const_cast<void*>(static_cast<const void*>(found))});
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first from this object; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_.Children())
            if (auto* t = ch->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->transform_.Parent() ? &g->transform_.Parent()->gameObject() : nullptr) {
            if (!includeInactive && !g->activeInHierarchy_) continue;
            if (auto* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const GameObject* g = this; g; g = g->transform_.Parent() ? &g->transform_.Parent()->gameObject() : nullptr) {
            if (!includeInactive && !g->activeInHierarchy_) continue;
            for (T* t : g->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& AllComponents() const { return components_; }
    // Changes whenever a component is added or removed, so lookups over the list can be cached.
    uint32_t ComponentsVersion() const { return componentsVersion_; }
    // Rises whenever any object's component list or parent changes: while it holds, every search
    // up or down the hierarchy by component type has the answer it had.
    static uint64_t StructureChanges() { return structureChanges_; }

    // Calls the operation `name` (registered with Operations) on every component of this object.
    // Returns whether any component had it.
    bool SendMessage(const std::string& name, const std::any& arg = {});
    // The same on this object and everything below it (active objects only).
    bool BroadcastMessage(const std::string& name, const std::any& arg = {});
    // The same on this object and its parents.
    bool SendMessageUpwards(const std::string& name, const std::any& arg = {});

    // --- scene-wide ---
    // First active object with this name, or a hierarchy path "/root/child" (or "root/child").
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    std::string DebugString() const;

private:
    friend class Scene;
    friend class World;
    friend class Templates;
    friend class Behaviour;
    friend class Transform;
    GameObject(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Component> c);
    void ComponentsChanged() {
        ++componentsVersion_;
        ++structureChanges_;
    }
    void RefreshActiveState(bool parentActive);
    void RefreshActiveState(World& world, bool parentActive);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* ch : transform_.Children()) ch->gameObject().template CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    std::string templateName_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool destroying_ = false;  // its destruction is under way
    Scene* scene_ = nullptr;
    size_t sceneIndex_ = 0;  // position in the owning scene's object list
    uint32_t componentsVersion_ = 0;
    static inline uint64_t structureChanges_ = 0;
    // GetComponent's answers (null ones too), valid while lookupsVersion_ is componentsVersion_.
    struct Lookup {
        const std::type_info* type;
        void* found;
    };
    mutable std::vector<Lookup> lookups_;
    mutable uint32_t lookupsVersion_ = 0;
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
};

// Component helpers defined once GameObject is complete.
template <typename T>
T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const { return owner_->GetComponentInChildren<T>(includeInactive); }
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const { return owner_->GetComponentInParent<T>(includeInactive); }

}  // namespace engine
