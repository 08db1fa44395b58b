#include "engine/render/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {
RenderBackend* g_backend = nullptr;
int g_planInterval = 1;

const Material* MaterialFor(const Renderer& r, int submesh) {
    const auto& mats = r.sharedMaterials();
    return mats[std::min<size_t>(submesh, mats.size() - 1)].get();
}

bool SubtreeAtMost(const Transform& t, int& budget) {
    if (--budget < 0) return false;
    for (const Transform* c : t.Children())
        if (!SubtreeAtMost(*c, budget)) return false;
    return true;
}

// The highest parent of `t` with at most kGroupTransforms transforms below it (null: none), and
// the first parent above it that has more (null: none).
const Transform* GroupTop(const Transform& t, const Transform*& tooLarge) {
    const Transform* top = nullptr;
    tooLarge = nullptr;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) {
        int budget = RenderSystem::kGroupTransforms;
        if (!SubtreeAtMost(*p, budget)) {
            tooLarge = p;
            break;
        }
        top = p;
    }
    return top;
}

float MaxAbs(const Vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// How far the world box of a mesh can reach from its transform's origin: a box's axis-aligned
// world extents grow by at most sqrt(3) times its half-diagonal.
float OwnReach(const Bounds& local) { return glm::length(local.center) + 1.7320509f * glm::length(local.extents); }

// A reach in a transform's units carried into its parent's: the offset is added and the largest
// scale multiplies (a rotation keeps lengths). Never decreasing in `reach`, so the largest of
// several reaches carried up is the largest carried up of each.
float ReachInParent(const Transform& t, float reach) {
    return glm::length(t.LocalPosition()) + MaxAbs(t.LocalScale()) * reach;
}
}  // namespace

RenderSystem& RenderSystem::Get() { return World::Get().GetOrAddSystem<RenderSystem>(); }
RenderSystem* RenderSystem::Find() { return World::Get().GetSystem<RenderSystem>(); }
void RenderSystem::SetBackend(RenderBackend* backend) { g_backend = backend; }
RenderBackend* RenderSystem::Backend() { return g_backend; }
void RenderSystem::SetHeadlessPlanInterval(int frames) { g_planInterval = std::max(1, frames); }
int RenderSystem::HeadlessPlanInterval() { return g_planInterval; }
bool RenderSystem::PlansThisFrame() {
    return g_backend || g_planInterval <= 1 || Time::FrameCount() % g_planInterval == 0;
}

std::string RenderSystem::SummaryLine() {
    RenderSystem* s = Find();
    return fmt::format("draw calls: {}", s ? s->LastFrame().drawCalls : 0);
}

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    for (Entry& e : entries_) e.renderer->systemIndex = -1;
}

// ---------------------------------------------------------------- bookkeeping

void RenderSystem::Add(Renderer* r) {
    if (r->systemIndex >= 0) return;
    r->systemIndex = static_cast<int>(entries_.size());
    Entry e;
    e.renderer = r;
    e.transform = &r->transform();
    entries_.push_back(e);
    culls_.emplace_back();
    keys_.emplace_back();
    auto w = std::make_unique<EntryWatch>();
    w->system = this;
    w->index = entries_.size() - 1;
    w->Watch(&r->transform());
    watches_.push_back(std::move(w));
    Reread(entries_.size() - 1);
}

void RenderSystem::Remove(Renderer* r) {
    int i = r->systemIndex;
    if (i < 0 || i >= static_cast<int>(entries_.size()) || entries_[i].renderer != r) return;
    Unbatch(i);
    Unqueue(*watches_[i]);
    SetPolled(*watches_[i], false);
    LeaveGroup(static_cast<size_t>(i));
    Unlist(static_cast<size_t>(i));
    entries_[i] = entries_.back();
    culls_[i] = culls_.back();
    keys_[i] = std::move(keys_.back());
    watches_[i] = std::move(watches_.back());  // the removed entry's watch ends here
    watches_[i]->index = static_cast<size_t>(i);
    entries_[i].renderer->systemIndex = i;
    if (const Entry& moved = entries_[i]; moved.listedLayer >= 0)
        layerEntries_[static_cast<size_t>(moved.listedLayer)][static_cast<size_t>(moved.layerSlot)] =
            static_cast<uint32_t>(i);
    entries_.pop_back();
    culls_.pop_back();
    keys_.pop_back();
    watches_.pop_back();
    r->systemIndex = -1;
}

void RenderSystem::Changed(Renderer* r) {
    int i = r->systemIndex;
    if (i < 0 || i >= static_cast<int>(entries_.size())) return;
    Unbatch(i);
    Reread(i);
}

// Takes what the entry keeps from its renderer anew, and merges it when it may be.
void RenderSystem::Reread(size_t i) {
    Entry& e = entries_[i];
    Renderer* r = e.renderer;
    culls_[i].layerBit = Layers::Bit(r->gameObject().Layer());
    List(i);
    e.mesh = r->DrawMesh();
    e.followsTransform = e.mesh && r->BoundsFollowTransform();
    e.version = 0;  // no transform has it: the bounds are taken at the next refresh
    e.meshVersion = 0;
    e.trianglesOf = 0;
    Queue(*watches_[i]);
    SetPolled(*watches_[i], !e.followsTransform);
    LeaveGroup(i);
    if (Batchable(r)) Batch(i);
    else if (e.followsTransform) JoinGroup(i);
}

// Files the entry under the layer culling has for it.
void RenderSystem::List(size_t i) {
    Unlist(i);
    const uint32_t bit = culls_[i].layerBit;
    if (!bit) return;  // seen by no camera
    Entry& e = entries_[i];
    auto& list = layerEntries_[static_cast<size_t>(std::countr_zero(bit))];
    e.listedLayer = std::countr_zero(bit);
    e.layerSlot = static_cast<int>(list.size());
    list.push_back(static_cast<uint32_t>(i));
}

void RenderSystem::Unlist(size_t i) {
    Entry& e = entries_[i];
    if (e.listedLayer < 0) return;
    auto& list = layerEntries_[static_cast<size_t>(e.listedLayer)];
    const uint32_t last = list.back();
    list[static_cast<size_t>(e.layerSlot)] = last;
    entries_[last].layerSlot = e.layerSlot;
    list.pop_back();
    e.listedLayer = -1;
    e.layerSlot = -1;
}

void RenderSystem::JoinGroup(size_t i) {
    Entry& e = entries_[i];
    // The parts of one object join in a burst (it is made or shown): within a frame, one whose
    // parents hold the last top found joins it without counting again.
    const Transform* top = nullptr;
    bool known = false;
    if (lastTopFrame_ == Time::FrameCount()) {
        const Transform* parent = e.transform->Parent();
        for (const Transform* p = parent; p && !known; p = p->Parent()) known = (p == lastTop_);
        if (known) top = lastTop_;
        else known = parent && parent == lastTooLarge_;
    }
    if (!known) {
        top = GroupTop(*e.transform, lastTooLarge_);
        lastTop_ = top;
        lastTopFrame_ = Time::FrameCount();
    }
    if (!top) return;
    auto [it, fresh] = groupOf_.try_emplace(top, -1);
    if (fresh) {
        if (freeGroups_.empty()) {
            it->second = static_cast<int>(groups_.size());
            groups_.emplace_back();
        } else {
            it->second = freeGroups_.back();
            freeGroups_.pop_back();
        }
        groups_[static_cast<size_t>(it->second)].top = top;
    }
    e.group = it->second;
    Group& g = groups_[static_cast<size_t>(e.group)];
    e.part = static_cast<int>(g.parts.size());
    GroupPart part;
    part.watch = watches_[i].get();
    part.ownReach = OwnReach(e.mesh->bounds());
    part.layerBit = culls_[i].layerBit;
    g.parts.push_back(part);
    g.laidOut = false;
    g.reachKept = false;
}

void RenderSystem::LeaveGroup(size_t i) {
    Entry& e = entries_[i];
    if (e.group < 0) return;
    Group& g = groups_[static_cast<size_t>(e.group)];
    const size_t k = static_cast<size_t>(e.part);
    if (g.parts[k].waiting) --g.waiting;
    culls_[i].stale = false;
    g.parts[k] = g.parts.back();
    entries_[g.parts[k].watch->index].part = e.part;
    g.parts.pop_back();
    g.laidOut = false;
    g.reachKept = false;
    if (g.parts.empty()) {
        groupOf_.erase(g.top);
        g.top = nullptr;
        g.nodes.clear();
        if (!g.listed) freeGroups_.push_back(e.group);  // else freed when the list is next read
    }
    e.group = -1;
    e.part = -1;
}

// A moved entry of a group waits, its bounds untaken, until its group's sphere is in a view.
void RenderSystem::Wait(EntryWatch& w) {
    Entry& e = entries_[w.index];
    Cull& c = culls_[w.index];
    if (c.stale) return;
    c.stale = true;
    Group& g = groups_[static_cast<size_t>(e.group)];
    g.parts[static_cast<size_t>(e.part)].waiting = true;
    ++g.waiting;
    g.reachKept = false;
    if (!g.listed) {
        g.listed = true;
        waitingGroups_.push_back(e.group);
    }
}

// Told while the transform is at hand: a group's part need not be looked at again by the refresh.
void RenderSystem::Moved(EntryWatch& w) {
    if (entries_[w.index].group >= 0 && !culls_[w.index].batched) {
        Wait(w);
        return;
    }
    Queue(w);
}

void RenderSystem::Queue(EntryWatch& w) {
    if (w.queueSlot >= 0) return;
    w.queueSlot = static_cast<int>(moved_.size());
    moved_.push_back(&w);
}

void RenderSystem::Unqueue(EntryWatch& w) {
    if (w.queueSlot < 0) return;
    moved_[static_cast<size_t>(w.queueSlot)] = nullptr;
    w.queueSlot = -1;
}

void RenderSystem::SetPolled(EntryWatch& w, bool polled) {
    if (polled == (w.polledSlot >= 0)) return;
    if (polled) {
        w.polledSlot = static_cast<int>(polled_.size());
        polled_.push_back(&w);
        return;
    }
    EntryWatch* last = polled_.back();
    polled_[static_cast<size_t>(w.polledSlot)] = last;
    last->polledSlot = w.polledSlot;
    polled_.pop_back();
    w.polledSlot = -1;
}

bool RenderSystem::Batchable(Renderer* r) const {
    if (!r->IsStatic() || r->Fadable() || !r->DrawMesh()) return false;
    for (const auto& m : r->sharedMaterials())
        if (m->Transparent()) return false;
    return true;
}

void RenderSystem::Batch(size_t i) {
    Entry& e = entries_[i];
    Renderer* r = e.renderer;
    const Mesh* mesh = r->DrawMesh();
    Vec3 c = r->WorldBounds().center;
    int cx = static_cast<int>(std::floor(c.x / kBatchCell)), cz = static_cast<int>(std::floor(c.z / kBatchCell));
    int layer = r->gameObject().Layer();
    for (int sub = 0; sub < mesh->SubMeshCount(); ++sub) {
        const auto& mats = r->sharedMaterials();
        const auto& mat = mats[std::min<size_t>(sub, mats.size() - 1)];
        BatchKey key{mat.get(), layer, cx, cz};
        StaticBatch& b = batches_[key];
        b.material = mat;
        b.layer = layer;
        b.members.emplace_back(r, sub);
        b.dirty = true;
        batchesDirty_ = true;
        keys_[i].push_back(key);
    }
    culls_[i].batched = true;
    e.version = r->transform().Version();
    e.meshVersion = mesh->Version();
}

void RenderSystem::Unbatch(size_t i) {
    Entry& e = entries_[i];
    for (const BatchKey& key : keys_[i]) {
        auto it = batches_.find(key);
        if (it == batches_.end()) continue;
        auto& m = it->second.members;
        m.erase(std::remove_if(m.begin(), m.end(), [&](const auto& x) { return x.first == e.renderer; }), m.end());
        it->second.dirty = true;
        batchesDirty_ = true;
        if (m.empty()) batches_.erase(it);
    }
    keys_[i].clear();
    culls_[i].batched = false;
}

void RenderSystem::Rebuild(StaticBatch& b) {
    if (!b.mesh) b.mesh = std::make_shared<Mesh>();
    Mesh& out = *b.mesh;
    out.name = "Static batch";
    out.vertices.clear();
    out.normals.clear();
    out.uv.clear();
    out.colors.clear();
    std::vector<uint32_t> tris;
    // Sized once: a merge of a city block holds tens of thousands of vertices.
    size_t vertexCount = 0, indexCount = 0;
    for (const auto& [r, sub] : b.members) {
        vertexCount += r->DrawMesh()->vertices.size();
        indexCount += r->DrawMesh()->Triangles(sub).size();
    }
    out.vertices.reserve(vertexCount);
    out.normals.reserve(vertexCount);
    out.uv.reserve(vertexCount);
    out.colors.reserve(vertexCount);
    tris.reserve(indexCount);
    for (const auto& [r, sub] : b.members) {
        const Mesh& m = *r->DrawMesh();
        const Mat4 model = r->DrawMatrix();
        const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(model)));
        const uint32_t base = static_cast<uint32_t>(out.vertices.size());
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            out.vertices.push_back(Vec3(model * Vec4(m.vertices[i], 1)));
            Vec3 n = i < m.normals.size() ? normalMatrix * m.normals[i] : Vec3(0, 1, 0);
            out.normals.push_back(glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0));
            out.uv.push_back(i < m.uv.size() ? m.uv[i] : Vec2(0));
            out.colors.push_back(i < m.colors.size() ? m.colors[i] : Color::White());
        }
        for (uint32_t idx : m.Triangles(sub)) tris.push_back(base + idx);
    }
    out.SetTriangles(std::move(tris));
    b.dirty = false;
}

// Takes an entry's bounds (or its merge) anew if its transform, mesh or material changed.
void RenderSystem::Update(size_t i) {
    Entry& e = entries_[i];
    Renderer* r = e.renderer;
    Cull& c = culls_[i];
    if (c.batched) {
        // Static objects that moved or changed their mesh or material are merged again.
        if (e.transform->Version() != e.version || e.mesh->Version() != e.meshVersion ||
            keys_[i].front().material != MaterialFor(*r, 0))
            Changed(r);
        if (c.batched) return;  // else it is culled on its own from now on
    }
    if (!e.followsTransform) {
        c.bounds = r->WorldBounds();
        return;
    }
    const uint64_t v = e.transform->Version(), mv = e.mesh->Version();
    if (v != e.version || mv != e.meshVersion) {
        c.bounds = r->WorldBounds();
        e.version = v;
        e.meshVersion = mv;
    }
}

// Only what may have changed is looked at: renderers whose transforms went stale (their watches
// queue them), those whose bounds follow more than the transform, and after any mesh edit or
// layer change, every renderer's mesh version or layer.
void RenderSystem::Refresh() {
    const uint64_t layerChanges = GameObject::LayerChanges();
    if (layerChanges != layerChanges_) {
        layerChanges_ = layerChanges;
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            Cull& c = culls_[i];
            const uint32_t bit = Layers::Bit(e.renderer->gameObject().Layer());
            if (bit == c.layerBit) continue;
            c.layerBit = bit;
            List(i);
            if (e.group >= 0) {
                Group& g = groups_[static_cast<size_t>(e.group)];
                g.parts[static_cast<size_t>(e.part)].layerBit = bit;
                g.reachKept = false;
            }
            if (c.batched) Changed(e.renderer);  // merged with its new layer's
        }
    }
    if (Mesh::EditCount() != meshEdits_) {
        meshEdits_ = Mesh::EditCount();
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (!e.mesh || e.mesh->Version() == e.meshVersion) continue;
            Queue(*watches_[i]);
            if (e.group >= 0) {
                Group& g = groups_[static_cast<size_t>(e.group)];
                g.parts[static_cast<size_t>(e.part)].ownReach = OwnReach(e.mesh->bounds());
                g.reachKept = false;
            }
        }
    }
    for (EntryWatch* w : polled_)
        if (!culls_[w->index].batched) Update(w->index);
    // By index: a merge taken again queues its entry once more.
    for (size_t k = 0; k < moved_.size(); ++k) {
        EntryWatch* w = moved_[k];
        if (!w) continue;
        w->queueSlot = -1;
        const Entry& e = entries_[w->index];
        if (e.group >= 0 && !culls_[w->index].batched) {
            Wait(*w);
            continue;
        }
        Update(w->index);
    }
    moved_.clear();
    if (!batchesDirty_) return;
    batchesDirty_ = false;
    batchLayers_ = 0;
    for (auto& [key, b] : batches_) {
        if (b.dirty) Rebuild(b);
        batchLayers_ |= Layers::Bit(key.layer);
    }
}

// ---------------------------------------------------------------- planning

// Lays out the chains from the group's parts up to its top, each transform once, parents first.
void RenderSystem::LayOut(Group& g) {
    g.nodes.clear();
    g.beyond = 0;
    nodeOf_.clear();
    for (GroupPart& part : g.parts) {
        chain_.clear();
        const Transform* t = entries_[part.watch->index].transform;
        for (; t && t != g.top; t = t->Parent()) chain_.push_back(t);
        if (!t) {
            part.node = kBeyond;
            ++g.beyond;
            continue;
        }
        int up = -1;
        for (size_t k = chain_.size(); k-- > 0;) {
            auto [it, fresh] = nodeOf_.try_emplace(chain_[k], static_cast<int>(g.nodes.size()));
            if (fresh) g.nodes.push_back({chain_[k], chain_[k]->Parent(), up});
            up = it->second;
        }
        part.node = up;
    }
    g.laidOut = true;
    g.reachKept = false;
}

// How far the group's waiting parts can reach from the top's origin, in the top's own units, from
// local values only; the layers they are on. Parts no longer below the top are taken on their own.
// Each transform's reach is carried up once for all the parts below it, which gives the same value
// as carrying each part's up its own chain.
float RenderSystem::GroupReach(Group& g, uint32_t& layers) {
    // A part not below the top may have come back below it: looked for at every plan.
    if (!g.laidOut || g.beyond > 0) LayOut(g);
    // Children come after their parents: from the back, each transform is known to be alive (a
    // part's own, or the parent of one checked before it) before it is read. Versions come from
    // one rising counter, so the latest change of the chains' transforms stays the one kept while
    // none of them changed.
    uint64_t version = 0;
    for (bool changed = true; changed;) {
        changed = false;
        version = 0;
        for (size_t k = g.nodes.size(); k-- > 0;) {
            const GroupNode& n = g.nodes[k];
            if (n.transform->Parent() != n.parent) {
                LayOut(g);
                changed = true;
                break;
            }
            version = std::max(version, n.transform->VersionBelow(*n.parent));
        }
    }
    if (g.reachKept && version == g.reachVersion) {
        layers = g.reachLayers;
        return g.reach;
    }
    nodeReach_.assign(g.nodes.size(), -1.f);
    float reach = 0;
    layers = 0;
    for (const GroupPart& part : g.parts) {
        if (!part.waiting || part.node == kBeyond) continue;
        layers |= part.layerBit;
        float& r = part.node < 0 ? reach : nodeReach_[static_cast<size_t>(part.node)];
        r = std::max(r, part.ownReach);
    }
    // Children come after their parents, so from the back each reach is carried up after all
    // those below it.
    for (size_t k = g.nodes.size(); k-- > 0;) {
        const float below = nodeReach_[k];
        if (below < 0) continue;
        const GroupNode& n = g.nodes[k];
        float& r = n.up < 0 ? reach : nodeReach_[static_cast<size_t>(n.up)];
        r = std::max(r, ReachInParent(*n.transform, below));
    }
    if (g.beyond > 0) {
        for (GroupPart& part : g.parts) {
            if (!part.waiting || part.node != kBeyond) continue;
            part.waiting = false;
            --g.waiting;
            culls_[part.watch->index].stale = false;
            Update(part.watch->index);
        }
    }
    if (g.laidOut && g.beyond == 0) {
        g.reachKept = true;
        g.reachVersion = version;
        g.reach = reach;
        g.reachLayers = layers;
    }
    return reach;
}

// Takes the bounds of the waiting entries of every group whose sphere some view may see; the
// others wait on, and are culled in every view without being looked at.
void RenderSystem::TakeWaiting() {
    stillWaiting_.clear();
    // A group's laid-out transforms are read from far apart in memory: those of the next group
    // are asked for while this one is worked out, so that their loads overlap.
    auto ask = [&](size_t k) {
        if (k >= waitingGroups_.size()) return;
        const Group& g = groups_[static_cast<size_t>(waitingGroups_[k])];
        for (const GroupNode& n : g.nodes) {
            __builtin_prefetch(n.transform);                                       // its parent
            __builtin_prefetch(reinterpret_cast<const char*>(n.transform) + 64);  // its local values
        }
    };
    ask(0);
    for (size_t k = 0; k < waitingGroups_.size(); ++k) {
        ask(k + 1);
        const int gi = waitingGroups_[k];
        Group& g = groups_[static_cast<size_t>(gi)];
        g.listed = false;
        if (!g.top) {  // emptied since it was listed
            freeGroups_.push_back(gi);
            continue;
        }
        if (g.waiting == 0) continue;
        uint32_t layers = 0;
        const float reach = GroupReach(g, layers);
        if (g.waiting == 0) continue;
        Vec3 c(0.f);
        float radius = -1;
        bool seen = false;
        for (const View& v : views_) {
            if (!(v.mask & layers)) continue;
            if (radius < 0) {
                const Mat4& m = g.top->LocalToWorldMatrix();
                c = Vec3(m[3]);
                // The largest stretch of the top's world matrix is at most its Frobenius norm;
                // the margin covers rounding in the boxes and planes.
                const float stretch = std::sqrt(glm::dot(Vec3(m[0]), Vec3(m[0])) + glm::dot(Vec3(m[1]), Vec3(m[1])) +
                                                glm::dot(Vec3(m[2]), Vec3(m[2])));
                radius = stretch * reach * 1.001f + 0.01f + 1e-5f * (std::fabs(c.x) + std::fabs(c.y) + std::fabs(c.z));
            }
            if (v.frustum.IntersectsSphere(c, radius)) {
                seen = true;
                break;
            }
        }
        if (!seen) {
            g.listed = true;
            stillWaiting_.push_back(gi);
            continue;
        }
        for (GroupPart& part : g.parts) {
            if (!part.waiting) continue;
            part.waiting = false;
            culls_[part.watch->index].stale = false;
            Update(part.watch->index);
        }
        g.waiting = 0;
    }
    waitingGroups_.swap(stillWaiting_);
}

void RenderSystem::Plan() {
    plan_.Clear();
    stats_ = RenderStats{};
    plan_.width = Screen::Width();
    plan_.height = Screen::Height();
    plan_.settings = RenderSettings::Get();
    if (Light* sun = Light::Sun()) {
        plan_.lightDirection = sun->transform().Forward();
        plan_.lightColor = sun->color * sun->intensity;
    } else {
        plan_.lightColor = Color::Black();
    }
    views_.clear();
    for (Camera* cam : Camera::allCameras()) {
        if (cam->pixelWidth() <= 0 || cam->pixelHeight() <= 0) continue;
        views_.push_back({Frustum::FromMatrix(cam->projectionMatrix() * cam->worldToCameraMatrix()), cam->cullingMask});
    }
    TakeWaiting();
    size_t view = 0;
    for (Camera* cam : Camera::allCameras()) {
        if (cam->pixelWidth() <= 0 || cam->pixelHeight() <= 0) continue;
        plan_.cameras.emplace_back();
        PlanCamera(*cam, views_[view++].frustum, plan_.cameras.back());
    }
    plan_.overlay = &overlay_;
    stats_.cameras = static_cast<int>(plan_.cameras.size());
    stats_.staticBatches = static_cast<int>(batches_.size());
    stats_.drawCalls = plan_.DrawCalls();
}

void RenderSystem::PlanCamera(Camera& cam, const Frustum& frustum, CameraPlan& out) {
    out.view = cam.worldToCameraMatrix();
    out.projection = cam.projectionMatrix();
    out.position = cam.transform().Position();
    out.farClip = cam.farClipPlane;
    out.clearFlags = static_cast<int>(cam.clearFlags);
    out.background = cam.backgroundColor;
    out.pixelRect = cam.pixelRect();
    out.target = cam.targetTexture.get();
    const uint32_t mask = cam.cullingMask;

    for (auto& [key, b] : batches_) {
        if (!(mask & batchLayers_)) break;  // a camera of no merged layer need not look at any
        if (!(mask & Layers::Bit(key.layer)) || !b.mesh) continue;
        if (!frustum.Intersects(b.mesh->bounds())) {
            stats_.culledRenderers += static_cast<int>(b.members.size());
            continue;
        }
        stats_.visibleRenderers += static_cast<int>(b.members.size());
        stats_.triangles += static_cast<int64_t>(b.mesh->IndexCount() / 3);
        DrawCommand cmd;
        cmd.mesh = b.mesh.get();
        cmd.material = b.material.get();
        out.opaque.push_back(cmd);
    }

    std::vector<PendingKey>& grouped = pendingKeys_;
    std::vector<DrawInstance>& instances = pendingInstances_;
    grouped.clear();
    instances.clear();
    std::vector<uint32_t>& inView = inView_;
    inView.clear();
    auto cull = [&](size_t i) {
        const Cull& c = culls_[i];
        if (c.batched || !(mask & c.layerBit)) return;
        if (c.stale || !frustum.Intersects(c.bounds)) {
            ++stats_.culledRenderers;
            return;
        }
        ++stats_.visibleRenderers;
        inView.push_back(static_cast<uint32_t>(i));
        __builtin_prefetch(&entries_[i]);
    };
    // A camera of a few layers (a map's) walks their entries alone, in the same order.
    size_t listed = 0;
    for (uint32_t m = mask; m; m &= m - 1) listed += layerEntries_[static_cast<size_t>(std::countr_zero(m))].size();
    if (listed * 4 < culls_.size()) {
        layerWalk_.clear();
        for (uint32_t m = mask; m; m &= m - 1) {
            const auto& list = layerEntries_[static_cast<size_t>(std::countr_zero(m))];
            layerWalk_.insert(layerWalk_.end(), list.begin(), list.end());
        }
        std::sort(layerWalk_.begin(), layerWalk_.end());
        for (uint32_t i : layerWalk_) cull(i);
    } else {
        for (size_t i = 0; i < culls_.size(); ++i) cull(i);
    }
    // The renderers in view lie far apart in memory, each with its transform, mesh and materials:
    // they are asked for ahead of their turn so that their loads overlap, what they point to once
    // they are in.
    constexpr size_t kAhead = 4;
    auto ask = [&](size_t k) {
        const Entry& e = entries_[inView[k]];
        __builtin_prefetch(e.renderer);
        __builtin_prefetch(e.transform);
        __builtin_prefetch(reinterpret_cast<const char*>(e.transform) + 128);  // its world matrix
        __builtin_prefetch(e.mesh);
        __builtin_prefetch(reinterpret_cast<const char*>(e.mesh) + 128);  // its submeshes and version
    };
    auto askBehind = [&](size_t k) {
        const auto& mats = entries_[inView[k]].renderer->sharedMaterials();
        if (!mats.empty()) __builtin_prefetch(mats.data());
    };
    const size_t n = inView.size();
    for (size_t k = 0; k < std::min(2 * kAhead, n); ++k) ask(k);
    for (size_t k = 0; k < std::min(kAhead, n); ++k) askBehind(k);
    for (size_t k = 0; k < n; ++k) {
        if (k + 2 * kAhead < n) ask(k + 2 * kAhead);
        if (k + kAhead < n) askBehind(k + kAhead);
        const size_t i = inView[k];
        const Bounds& bounds = culls_[i].bounds;
        Entry& e = entries_[i];
        Renderer* r = e.renderer;
        const float distance = glm::length(bounds.center - out.position);
        // The entry's mesh is the renderer's: a new one rereads the entry.
        if (const Mesh* mesh = e.mesh) {
            if (e.trianglesOf != mesh->Version()) {
                e.triangles = 0;
                for (int sub = 0; sub < mesh->SubMeshCount(); ++sub)
                    e.triangles += static_cast<int64_t>(mesh->Triangles(sub).size() / 3);
                e.trianglesOf = mesh->Version();
            }
            stats_.triangles += e.triangles;
            const Mat4 model = r->DrawMatrix();
            for (int sub = 0; sub < mesh->SubMeshCount(); ++sub) {
                const Material* mat = MaterialFor(*r, sub);
                if (!mat->Transparent()) {
                    grouped.push_back({mat, mesh, sub, static_cast<uint32_t>(instances.size())});
                    instances.push_back({model, r->tint});
                    continue;
                }
                DrawCommand cmd;
                cmd.mesh = mesh;
                cmd.submesh = sub;
                cmd.material = mat;
                cmd.firstInstance = static_cast<uint32_t>(plan_.instances.size());
                cmd.instanceCount = 1;
                cmd.sortDistance = distance;
                cmd.sortingOrder = r->sortingOrder;
                plan_.instances.push_back({model, r->tint});
                out.transparent.push_back(cmd);
            }
            continue;
        }
        const uint32_t first = static_cast<uint32_t>(plan_.geometry.indices.size());
        if (!r->BuildGeometry(cam, plan_.geometry)) continue;
        DrawCommand cmd;
        cmd.material = r->sharedMaterial().get();
        cmd.firstIndex = first;
        cmd.indexCount = static_cast<uint32_t>(plan_.geometry.indices.size()) - first;
        cmd.progress = r->GetPropertyFloat("_Progress", cmd.material->GetFloat("_Progress", 1));
        cmd.sortDistance = distance;
        cmd.sortingOrder = r->sortingOrder;
        stats_.triangles += cmd.indexCount / 3;
        (cmd.material->Transparent() ? out.transparent : out.opaque).push_back(cmd);
    }

    // Opaque meshes of one mesh and material draw as one instanced call, in the order they came.
    // The keys are sorted rather than the instances, which are large.
    std::sort(grouped.begin(), grouped.end(), [](const PendingKey& a, const PendingKey& b) {
        return std::tie(a.material, a.mesh, a.submesh, a.index) < std::tie(b.material, b.mesh, b.submesh, b.index);
    });
    for (size_t i = 0; i < grouped.size();) {
        size_t j = i;
        DrawCommand cmd;
        cmd.mesh = grouped[i].mesh;
        cmd.submesh = grouped[i].submesh;
        cmd.material = grouped[i].material;
        cmd.firstInstance = static_cast<uint32_t>(plan_.instances.size());
        while (j < grouped.size() && grouped[j].mesh == cmd.mesh && grouped[j].submesh == cmd.submesh &&
               grouped[j].material == cmd.material) {
            plan_.instances.push_back(instances[grouped[j].index]);
            ++j;
        }
        cmd.instanceCount = static_cast<uint32_t>(j - i);
        out.opaque.push_back(cmd);
        i = j;
    }

    std::stable_sort(out.transparent.begin(), out.transparent.end(), [](const DrawCommand& a, const DrawCommand& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        return a.sortDistance > b.sortDistance;
    });
}

void RenderSystem::OnRender() {
    Overlay::List overlay = Overlay::TakeFrame();
    if (!PlansThisFrame()) return;  // the last planned frame stays what LastFrame reports
    overlay_ = std::move(overlay);
    Refresh();
    Plan();
    if (g_backend) g_backend->Execute(plan_);
}

void RenderSystem::RenderAgain() {
    Refresh();
    Plan();
    if (g_backend) g_backend->Execute(plan_);
}

}  // namespace engine
