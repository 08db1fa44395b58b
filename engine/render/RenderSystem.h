#pragma once
// Draws every enabled camera each frame: culls renderers by camera frustum and culling mask,
// merges static, non-fadable mesh renderers per material and area, instances the rest by mesh
// and material, sorts transparent ones back to front, then draws the overlay. Without a graphics
// backend (headless) it plans the same frame and counts the same draw calls, drawing nothing.
#include "engine/render/FramePlan.h"
#include "engine/render/Frustum.h"
#include "engine/scene/System.h"
#include "engine/scene/TransformWatch.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace engine {

class Renderer;
class RenderBackend;
class Transform;

struct RenderStats {
    int drawCalls = 0;
    int cameras = 0;
    int visibleRenderers = 0;
    int culledRenderers = 0;
    int staticBatches = 0;
    int64_t triangles = 0;
};

class RenderSystem : public System {
public:
    // The world's render system, created on first use.
    static RenderSystem& Get();
    static RenderSystem* Find();
    // The graphics backend of the window (null: headless). Owned by the platform.
    static void SetBackend(RenderBackend* backend);
    static RenderBackend* Backend();
    // "draw calls: N" of the last frame, for the run summary.
    static std::string SummaryLine();
    // Without a backend nothing is presented, so a headless run may plan only one frame in
    // `frames` (the frame count a multiple of it); 1, the default, plans every frame. The UI draws
    // its list in the same frames. Planned frames count and list exactly as before.
    static void SetHeadlessPlanInterval(int frames);
    static int HeadlessPlanInterval();
    // What headless runs of the game use.
    static constexpr int kHeadlessPlanInterval = 10;
    // Whether this frame's render pass plans (always with a backend).
    static bool PlansThisFrame();

    RenderSystem();
    ~RenderSystem() override;
    int Order() const override { return 1000; }  // after every other system's drawing submissions
    void OnRender() override;

    // Plans and (with a backend) draws the current state again, with the last frame's overlay.
    void RenderAgain();
    const RenderStats& LastFrame() const { return stats_; }
    const FramePlan& LastPlan() const { return plan_; }

    // Merged areas are squares of this size on the ground (culling granularity of static geometry).
    static constexpr float kBatchCell = 64;
    // Moving renderers of one small object (a body, a car: at most this many transforms below its
    // top) that moved since their bounds were taken are first culled together, by a sphere around
    // that top worked out from local values alone; while it is out of every view, their poses and
    // bounds are not worked out.
    static constexpr int kGroupTransforms = 128;

    // --- renderer bookkeeping ---
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Changed(Renderer* r);

private:
    struct BatchKey {
        const Material* material;
        int layer;
        int cellX, cellZ;
        auto operator<=>(const BatchKey&) const = default;
    };
    struct StaticBatch {
        std::shared_ptr<Material> material;
        std::shared_ptr<Mesh> mesh;
        std::vector<std::pair<Renderer*, int>> members;  // renderer and submesh
        int layer = 0;
        bool dirty = true;
    };
    // Queues its entry for the next refresh when the renderer's transform goes stale, so only
    // renderers that moved (or whose parents did) are looked at again; a part of a group waits
    // in its group at once.
    class EntryWatch final : public TransformWatch {
    public:
        RenderSystem* system = nullptr;
        size_t index = 0;     // of the entry
        int queueSlot = -1;   // in moved_, while queued
        int polledSlot = -1;  // in polled_, for bounds that follow more than the transform

    protected:
        void OnTransformStale() override { system->Moved(*this); }
    };
    // What culling reads of a registered renderer, kept apart from the rest so a pass over all of
    // them reads packed memory and a culled renderer is never touched. Bounds are kept while the
    // transform and mesh keep their versions.
    struct Cull {
        Bounds bounds;
        uint32_t layerBit = 0;
        bool batched = false;
        bool stale = false;  // moved, bounds not taken yet: waits in its group
    };
    // The rest of what is kept per registered renderer (same index as its Cull).
    struct Entry {
        bool followsTransform = false;  // bounds from transform and mesh alone
        const Transform* transform = nullptr;
        const Mesh* mesh = nullptr;
        uint64_t version = 0;  // of the transform, when bounds (or the merge) were taken
        uint64_t meshVersion = 0;
        // The triangles of the mesh, counted at its version `trianglesOf` (0: not yet).
        int64_t triangles = 0;
        uint64_t trianglesOf = 0;
        Renderer* renderer = nullptr;
        int group = -1;      // in groups_, for renderers below a small moving object
        int part = -1;       // in its group's parts
        int listedLayer = -1;  // the layer whose list holds it (-1: none)
        int layerSlot = -1;    // in that list
    };
    // A member of a group, with what its group's sphere needs of it kept beside the others.
    struct GroupPart {
        EntryWatch* watch = nullptr;
        int node = -1;        // its transform in the group's nodes; -1: the top; kBeyond: not below it
        float ownReach = 0;   // of its mesh's box around its own origin
        uint32_t layerBit = 0;
        bool waiting = false;  // moved, bounds not taken yet
    };
    // A transform on the chain from a part up to the top, as it was when the chains were laid out.
    struct GroupNode {
        const Transform* transform = nullptr;
        const Transform* parent = nullptr;  // compared only: the chain changed when it differs
        int up = -1;                        // its parent's node (after it); -1: the parent is the top
    };
    static constexpr int kBeyond = -2;
    // Entries below one object's top whose bounds wait until the top's sphere is in a view. The
    // parts' chains are laid out once, parents first, shared stretches once, and read again only
    // when a part joins or leaves or a chain's parent changed.
    struct Group {
        const Transform* top = nullptr;  // compared only: read once reached from a member
        std::vector<GroupPart> parts;
        std::vector<GroupNode> nodes;
        int waiting = 0;
        int beyond = 0;        // parts not below the top when laid out
        bool laidOut = false;  // nodes hold the parts' present chains
        bool listed = false;   // in waitingGroups_
        // The last reach worked out, for the same waiting parts and chains, while no transform of
        // the chains changed since (a group out of view, standing still, is judged again each plan).
        bool reachKept = false;
        uint64_t reachVersion = 0;  // the latest change of the chains' transforms, then
        float reach = 0;
        uint32_t reachLayers = 0;
    };
    struct View {
        Frustum frustum;
        uint32_t mask = 0;
    };
    std::vector<Cull> culls_;
    std::vector<Entry> entries_;
    std::vector<std::vector<BatchKey>> keys_;  // per entry: one per submesh of a merged renderer
    std::vector<std::unique_ptr<EntryWatch>> watches_;  // per entry
    std::vector<EntryWatch*> moved_;   // entries to look at in the next refresh (null: left since)
    std::vector<EntryWatch*> polled_;  // entries whose bounds are read at every refresh
    uint64_t layerChanges_ = 0;
    uint64_t meshEdits_ = 0;
    std::vector<Group> groups_;
    std::vector<int> freeGroups_;
    std::unordered_map<const Transform*, int> groupOf_;
    std::vector<int> waitingGroups_, stillWaiting_;
    std::vector<float> nodeReach_;                              // scratch of TakeWaiting
    std::unordered_map<const Transform*, int> nodeOf_;          // scratch of LayOut
    std::vector<const Transform*> chain_;                       // scratch of LayOut
    std::vector<View> views_;
    // Entries by the layer culling last took for them, in no order: a camera that sees only a few
    // of them walks those, not every entry.
    std::array<std::vector<uint32_t>, 32> layerEntries_;
    std::vector<uint32_t> layerWalk_;  // scratch of PlanCamera
    uint32_t batchLayers_ = 0;  // layers that have a merged batch
    bool batchesDirty_ = false;  // some batch waits to be built again
    // Opaque instances of a camera waiting to be grouped by material and mesh.
    struct PendingKey {
        const Material* material;
        const Mesh* mesh;
        int submesh;
        uint32_t index;  // in pendingInstances_
    };
    std::vector<uint32_t> inView_;  // entries a camera sees, in order
    std::vector<PendingKey> pendingKeys_;
    std::vector<DrawInstance> pendingInstances_;
    const Transform* lastTop_ = nullptr;  // compared only
    const Transform* lastTooLarge_ = nullptr;
    int64_t lastTopFrame_ = -1;
    std::map<BatchKey, StaticBatch> batches_;
    FramePlan plan_;
    RenderStats stats_;
    Overlay::List overlay_;

    bool Batchable(Renderer* r) const;
    void Unbatch(size_t i);
    void Batch(size_t i);
    void Reread(size_t i);
    void List(size_t i);
    void Unlist(size_t i);
    void Moved(EntryWatch& w);
    void Queue(EntryWatch& w);
    void Unqueue(EntryWatch& w);
    void SetPolled(EntryWatch& w, bool polled);
    void Update(size_t i);
    void Refresh();
    void JoinGroup(size_t i);
    void LeaveGroup(size_t i);
    void Wait(EntryWatch& w);
    void LayOut(Group& g);
    float GroupReach(Group& g, uint32_t& layers);
    void TakeWaiting();
    void Plan();
    void PlanCamera(class Camera& cam, const Frustum& frustum, CameraPlan& out);
    void Rebuild(StaticBatch& b);
};

}  // namespace engine
