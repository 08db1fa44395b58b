/*
 * Streams a Detour navigation mesh in square tiles around a viewer and answers path, sample, ray
 * and movement queries on it. UpdateAround records the viewer, and Poll then swaps in bakes that
 * have come due, drops far tiles, queues missing ones nearest first and lets the tile cache work
 * through obstacle changes. A job carries gathered geometry to the worker thread, which fills in
 * compressed layers; the cache, the mesh and the tile map are touched on the calling thread alone.
 * Each tile has a generation that geometry changes raise, and a bake is swapped in if its
 * generation still matches. Queries see what is swapped in at that moment, so a caller needs Poll
 * or BakeNow to have run before they find anything.
 */
#include "engine/nav/DetourNavMesh.h"

#include "engine/core/Log.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavTileBaker.h"
#include "engine/nav/NavTileFile.h"
#include "engine/nav/NavTileStore.h"
#include "engine/scene/GameObject.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace engine {

namespace {

using nav::FromRecastArea;
using nav::kMaxAreas;
using nav::kMaxLayersPerTile;
using nav::ToRecastArea;

// Limit on the polygons in a path corridor. A route that needs more is cut off there, and
// CalculatePath reports it as partial because its last polygon is not the goal's.
constexpr int kMaxPathPolys = 2048;
// Sizes the corner arrays that CalculatePath keeps on the stack; the positions alone take 512 * 3
// floats, 6144 bytes.
constexpr int kMaxCorners = 512;

// Scratch memory of one tile rebuild, freed all at once afterwards.
struct ScratchAlloc final : dtTileCacheAlloc {
    // Every block handed out since the last reset; a failed malloc is not recorded and reaches the
    // caller as null.
    std::vector<void*> blocks;
    ~ScratchAlloc() override { reset(); }
    // Detour calls this at the start of a tile build, so the blocks of the latest build stay
    // allocated until the next build or the destructor.
    void reset() override {
        for (void* p : blocks) std::free(p);
        blocks.clear();
    }
    void* alloc(const size_t size) override {
        void* p = std::malloc(size);
        if (p) blocks.push_back(p);
        return p;
    }
    // Does nothing because reset releases each recorded block; releasing one here as well would
    // free it twice.
    void free(void*) override {}
};

// Gives each polygon one flag bit, picked by its area number, so the area mask of a query can be
// used directly as Detour's include flags.
struct FlagsFromAreas final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            const int area = FromRecastArea(polyAreas[i]);
            // Area 3 becomes 1 << 3 = 8 and passes a filter whose mask has bit 3 set. A polygon
            // with flags 0 matches no include mask, which shuts it out of all queries.
            polyFlags[i] = (polyAreas[i] == 0 || area >= kMaxAreas) ? 0 : static_cast<unsigned short>(1u << area);
        }
    }
};

// Tile coordinates, where y counts along world z. The ordering, x before y, serves the tile map
// and also settles ties when Missing sorts by distance.
struct TileKey {
    int x = 0, y = 0;
    auto operator<=>(const TileKey&) const = default;
};

// What the worker needs for one tile, and what it hands back.
struct BakeJob {
    TileKey key;
    // The tile's generation when the job was made. SwapIn compares it with the current one to tell
    // whether the geometry changed in the meantime.
    uint64_t generation = 0;
    // Tick at which Poll swaps the job in, waiting for the worker if it must.
    int64_t due = 0;
    nav::TileInput input;
    nav::TileInputKey inputKey;  // empty when the bake goes by no store
    // The layers came from the tile store, so SwapIn does not add them to it again.
    bool fromStore = false;
    // Results: compressed layers (owned until added to the tile cache), and from a tile file the
    // finished Detour tile of each layer (owned until added to the mesh).
    nav::TileLayers layers;
    // When filled, this runs parallel to layers: entry i belongs to layer i, with null data for a
    // layer that has no polygons.
    nav::TileLayers built;
    // Written under the worker's mutex once the worker has the job. A job answered by the store is
    // marked by the submitting thread and never reaches the worker.
    bool done = false;
    // Frees whatever was not handed over. Code that passes a buffer to Detour sets its pointer
    // here to null, so a job dropped as stale still releases everything it holds.
    ~BakeJob() {
        nav::FreeLayers(layers);
        nav::FreeLayers(built);
    }
};

// One background thread that bakes jobs in the order they were submitted.
struct Worker {
    // Guards queue, stop and the done flag of submitted jobs.
    std::mutex mutex;
    // The worker sleeps on wake; threads blocked in Wait sleep on finished.
    std::condition_variable wake, finished;
    std::deque<std::shared_ptr<BakeJob>> queue;
    bool stop = false;
    std::thread thread;
    std::unique_ptr<nav::TileBaker> baker;  // used on the worker thread only

    void Run() {
        for (;;) {
            std::shared_ptr<BakeJob> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stop || !queue.empty(); });
                // Checked before the queue, so stopping abandons jobs that have not started. A
                // bake already running is completed first.
                if (stop) return;
                job = queue.front();
                queue.pop_front();
            }
            // Runs without the lock, so Submit and Wait callers are not held up by a bake. The job
            // is off the queue by now and this thread alone writes its layers.
            baker->Bake(job->input, job->layers);
            {
                std::lock_guard lock(mutex);
                // Setting the flag under the lock keeps a waiter from missing it between its check
                // and its sleep, and makes the finished layers visible to that waiter.
                job->done = true;
            }
            finished.notify_all();
        }
    }
    void Submit(std::shared_ptr<BakeJob> job) {
        // The thread starts with the first job, so a mesh served wholly from the tile store runs
        // none. The check is made outside the lock, which means Submit has to be called from one
        // thread at a time.
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(job));
        }
        wake.notify_one();
    }
    // Blocks until the job is baked and returns at once if it already is. The job must have been
    // submitted or marked done, or this waits forever.
    void Wait(BakeJob& job) {
        std::unique_lock lock(mutex);
        finished.wait(lock, [&] { return job.done; });
    }
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        // Already joined when Impl's destructor has run its body; this covers a Worker destroyed
        // in another way.
        if (thread.joinable()) thread.join();
    }
};

}  // namespace

// Holds all state behind the public class. Apart from the worker's queue and the jobs on it
// nothing here is locked, so calls that change it must come from one thread at a time.
struct DetourNavMesh::Impl {
    NavBakeSettings s;
    nav::GeometrySet geometry;
    // These three are owned as raw Detour pointers and freed in the destructor. The query keeps a
    // pointer to the mesh.
    dtNavMesh* mesh = nullptr;
    dtTileCache* cache = nullptr;
    dtNavMeshQuery* query = nullptr;
    // The tile cache keeps pointers to alloc and proc, so both must outlive it.
    ScratchAlloc alloc;
    FlagsFromAreas proc;
    Worker worker;

    // A tile is current when both generations are equal. A new entry starts at 1 and 0 and so
    // counts as missing.
    struct TileState {
        uint64_t generation = 1;     // bumped when the geometry under it changes
        uint64_t bakedGeneration = 0;  // what is swapped in (0: nothing)
        // Holds a tile to one job at a time: Missing skips it and DropFar leaves its entry in
        // place until SwapIn clears this.
        bool inFlight = false;
    };
    std::map<TileKey, TileState> tiles;
    // In submission order, which is also the order of due because tick only grows and the latency
    // is the same for each job. Poll can therefore look at the front alone.
    std::deque<std::shared_ptr<BakeJob>> inFlight;
    int64_t tick = 0;
    Vec3 center{0.f};
    float radius = 0.f;
    bool wanted = false;
    // A poll's passes over the tiles (drop the far, queue the missing) that found nothing to do
    // find nothing again while no tile, geometry or radius changed and the viewer stays closer to
    // where they ran than any tile is to a limit of theirs.
    uint64_t changes = 0;
    // This value and the negative slack below both make the first poll run its passes.
    uint64_t settledChanges = ~0ull;
    Vec2 settledAt{0.f};
    float settledSlack = -1.f;
    // Raised whenever tiles come, go or are updated for obstacles, so a caller can compare values
    // to see whether earlier results may be outdated.
    uint64_t version = 1;
    int64_t paths = 0;
    // Ids start at 1, which leaves 0 free to mean failure in AddObstacle.
    int nextObstacle = 1;
    // The shape is kept because SwapIn has to add the obstacle again over a new tile. That changes
    // ref, while the id the caller holds stays the same.
    struct Obstacle {
        dtObstacleRef ref = 0;
        Vec3 center{0.f}, half{0.f};
        float yaw = 0.f;
    };
    std::map<int, Obstacle> obstacles;
    // Used as a flag: 1 while the cache may have requests or tile updates left, 0 once it reports
    // being up to date.
    int cacheUpdatesPending = 0;

    explicit Impl(const NavBakeSettings& settings) : s(settings) {
        worker.baker = std::make_unique<nav::TileBaker>(s);
        const float tileSize = TileSize();
        dtTileCacheParams tc{};
        tc.orig[0] = tc.orig[1] = tc.orig[2] = 0.f;
        tc.cs = s.cellSize;
        tc.ch = s.cellHeight;
        tc.width = s.tileCells;
        tc.height = s.tileCells;
        tc.walkableHeight = s.agentHeight;
        tc.walkableRadius = s.agentRadius;
        tc.walkableClimb = s.agentClimb;
        tc.maxSimplificationError = 1.3f;
        // Counts layers, not map squares: a tile with three floors above one another uses three.
        // The mesh gets the same limit because each layer becomes one mesh tile.
        tc.maxTiles = s.maxTileLayers;
        tc.maxObstacles = s.maxObstacles;
        cache = dtAllocTileCache();
        if (!cache || dtStatusFailed(cache->init(&tc, &alloc, &nav::LayerCompressor(), &proc)))
            Log::Error("NavMesh: the tile cache could not be set up");

        dtNavMeshParams np{};
        np.orig[0] = np.orig[1] = np.orig[2] = 0.f;
        np.tileWidth = tileSize;
        np.tileHeight = tileSize;
        np.maxTiles = s.maxTileLayers;
        // A 32-bit polygon reference is shared by salt, tile and polygon numbers, and Detour
        // insists on at least 10 salt bits, which leaves 22. With 1024 layers, 10 bits go to tiles
        // and 12 to polygons, so 4096 polygons per tile; the cap of 14 leaves at least 8 bits, 256
        // polygons.
        const int tileBits = std::min(static_cast<int>(std::ceil(std::log2(static_cast<double>(s.maxTileLayers)))), 14);
        np.maxPolys = 1 << (22 - tileBits);
        mesh = dtAllocNavMesh();
        if (!mesh || dtStatusFailed(mesh->init(&np))) Log::Error("NavMesh: the mesh could not be set up");
        query = dtAllocNavMeshQuery();
        // 4096 is the size of the search node pool. A search that runs out of nodes ends with a
        // partial path to the closest point it reached.
        if (!query || dtStatusFailed(query->init(mesh, 4096))) Log::Error("NavMesh: the query could not be set up");
    }
    ~Impl() {
        // The worker stops first (its destructor runs after this body; no job touches Detour).
        {
            std::lock_guard lock(worker.mutex);
            worker.stop = true;
        }
        worker.wake.notify_all();
        if (worker.thread.joinable()) worker.thread.join();
        // Releases the layers of jobs that were not swapped in. This has to follow the join, since
        // the worker could still be writing to one of them.
        inFlight.clear();
        dtFreeNavMeshQuery(query);
        dtFreeTileCache(cache);
        dtFreeNavMesh(mesh);
    }

    float TileSize() const { return static_cast<float>(s.tileCells) * s.cellSize; }

    // Built anew for each query, so a changed area cost applies from the next query on. Polygon
    // flags are 16 bits wide, hence the cut of the mask.
    dtQueryFilter Filter(uint32_t mask) const {
        dtQueryFilter f;
        f.setIncludeFlags(static_cast<unsigned short>(mask & 0xffffu));
        f.setExcludeFlags(0);
        // The lower bound keeps zero and negative costs out of the search, which needs each step
        // to add to the path's cost.
        for (int a = 0; a < kMaxAreas; ++a) f.setAreaCost(ToRecastArea(a), std::max(NavMesh::GetAreaCost(a), 0.01f));
        return f;
    }

    // --- tiles ---
    nav::Aabb TileBox(TileKey k) const { return nav::TileBounds(geometry, s, k.x, k.y); }

    // Calls fn for each tile the box touches in x and z, both ends included; height is ignored.
    // Rounding down handles negative positions: with tiles of 10, a box from -5 to 12 covers tiles
    // -1, 0 and 1.
    void TilesOver(const nav::Aabb& box, const std::function<void(TileKey)>& fn) const {
        const float t = TileSize();
        const int x0 = static_cast<int>(std::floor(box.min.x / t)), x1 = static_cast<int>(std::floor(box.max.x / t));
        const int y0 = static_cast<int>(std::floor(box.min.z / t)), y1 = static_cast<int>(std::floor(box.max.z / t));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) fn({x, y});
    }

    void GeometryChanged(const nav::Aabb& box) {
        ++changes;
        // Recast's border reaches past the tile: neighbours see the change too.
        nav::Aabb grown = box;
        // With tiles of 10 and a border of 1, a change from 10.5 to 12 grows to 9.5 to 13 and so
        // marks tile 0 as well as tile 1.
        const float border = nav::TileBorder(s);
        grown.min -= Vec3{border};
        grown.max += Vec3{border};
        TilesOver(grown, [&](TileKey k) {
            auto it = tiles.find(k);
            // The old mesh of the tile stays in use until the new bake replaces it. A tile without
            // an entry needs no mark, as it will be gathered from the current geometry when first
            // wanted.
            if (it != tiles.end()) ++it->second.generation;
        });
    }

    void RemoveTile(TileKey k) {
        dtCompressedTileRef refs[kMaxLayersPerTile];
        const int n = cache->getTilesAt(k.x, k.y, refs, kMaxLayersPerTile);
        for (int i = 0; i < n; ++i) {
            const dtCompressedTile* t = cache->getTileByRef(refs[i]);
            // The mesh tile goes first, because its layer number is read from the compressed tile
            // that the next line removes.
            if (t && t->header) mesh->removeTile(mesh->getTileRefAt(k.x, k.y, t->header->tlayer), nullptr, nullptr);
            cache->removeTile(refs[i], nullptr, nullptr);
        }
        if (n > 0) ++version;
    }

    void SwapIn(BakeJob& job) {
        ++changes;
        // A bake's layers are those of its input, stale for the tile or not.
        if (!job.fromStore && !job.inputKey.words.empty()) nav::TileStore::Shared().Add(job.inputKey, job.layers);
        auto it = tiles.find(job.key);
        if (it == tiles.end()) return;  // dropped while baking
        // Cleared before the stale check, otherwise a stale tile would stay marked as in flight
        // and Missing would never offer it again.
        it->second.inFlight = false;
        if (job.generation != it->second.generation) return;  // stale: queued again by the next poll
        RemoveTile(job.key);
        // Finished tiles are used if there is one for each layer; otherwise the mesh tiles are
        // built from the layers.
        const bool finished = !job.built.empty() && job.built.size() == job.layers.size();
        std::vector<int> builtLayer;  // the height layer each finished tile is of
        for (auto& [data, size] : job.layers) {
            // Recorded for each layer, added or not, so that an index here is also an index into
            // job.built.
            if (finished) builtLayer.push_back(LayerOf(data));
            dtCompressedTileRef ref = 0;
            // On success the cache owns the buffer and the job lets go of it. After a failure the
            // pointer stays, and the job's destructor frees it.
            if (dtStatusSucceed(cache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, &ref))) data = nullptr;
        }
        // The cache carves an obstacle only into the tiles that existed when it was added: those
        // over the new tile are added again.
        const nav::Aabb box = TileBox(job.key);
        for (auto& [id, ob] : obstacles) {
            // Radius of the circle around the box's footprint, which holds for any yaw: half sizes
            // 3 and 4 give 5.
            const float r = glm::length(Vec2{ob.half.x, ob.half.z});
            const nav::Aabb obBox{ob.center - Vec3{r, ob.half.y, r}, ob.center + Vec3{r, ob.half.y, r}};
            if (!obBox.OverlapsXZ(box)) continue;
            RemoveFromCache(ob.ref);
            // Both requests are queued for a later cache update, which by then finds the new tile
            // among those the obstacle touches.
            ob.ref = AddToCache(ob.center, ob.half, ob.yaw);
        }
        if (finished) AddFinished(job, builtLayer);
        else cache->buildNavMeshTilesAt(job.key.x, job.key.y, mesh);
        // Set even when the bake gave no layers, so an empty tile counts as current and is not
        // queued again and again.
        it->second.bakedGeneration = job.generation;
        ++version;
    }

    static int LayerOf(const unsigned char* layer) {
        dtTileCacheLayerHeader h;
        // The header sits uncompressed at the start of the layer data. Copying it out avoids
        // relying on the buffer's alignment.
        std::memcpy(&h, layer, sizeof h);
        return h.tlayer;
    }

    // What buildNavMeshTilesAt does for the tile, call for call on the mesh, with the finished
    // tiles in place of building them: nothing is carved into a tile as it comes in (an obstacle
    // is rasterised only into the tiles it was applied to), so the build would give these bytes.
    void AddFinished(BakeJob& job, const std::vector<int>& builtLayer) {
        dtCompressedTileRef refs[kMaxLayersPerTile];
        const int n = cache->getTilesAt(job.key.x, job.key.y, refs, kMaxLayersPerTile);
        for (int i = 0; i < n; ++i) {
            const dtCompressedTile* t = cache->getTileByRef(refs[i]);
            // The cache may list the layers in another order than the job holds them, so they are
            // paired by layer number.
            const auto layer = std::find(builtLayer.begin(), builtLayer.end(), t->header->tlayer);
            if (layer == builtLayer.end()) {
                if (dtStatusFailed(cache->buildNavMeshTile(refs[i], mesh))) return;
                continue;
            }
            auto& [data, size] = job.built[static_cast<size_t>(layer - builtLayer.begin())];
            mesh->removeTile(mesh->getTileRefAt(t->header->tx, t->header->ty, t->header->tlayer), nullptr, nullptr);
            if (!data) continue;  // a layer without polygons leaves its place empty
            // The mesh frees the data from here on, which is why the job's pointer is cleared
            // after success.
            if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) return;
            data = nullptr;
        }
    }

    // The finished tile of each of `layers` (none for a layer without polygons), as it stands
    // before the mesh links it; on a mesh holding no tiles, which it is left as. Nothing when a
    // layer fails to build: play then builds them all.
    void BuildFinished(const nav::TileLayers& layers, nav::TileLayers& out) {
        std::vector<dtCompressedTileRef> refs;
        bool ok = true;
        for (const auto& [data, size] : layers) {
            dtCompressedTileRef ref = 0;
            // Not the cache's to free: the caller keeps the layers.
            ok = ok && dtStatusSucceed(cache->addTile(data, size, 0, &ref));
            // Collected even if a later layer fails, so the cleanup below takes out each one that
            // was added.
            if (ref) refs.push_back(ref);
        }
        for (size_t i = 0; ok && i < refs.size(); ++i) {
            const dtTileCacheLayerHeader* h = cache->getTileByRef(refs[i])->header;
            ok = dtStatusSucceed(cache->buildNavMeshTile(refs[i], mesh));
            const dtMeshTile* tile = mesh->getTileAt(h->tx, h->ty, h->tlayer);
            unsigned char* copy = nullptr;
            if (ok && tile && tile->header) {
                // A copy is needed because the mesh owns the original and frees it in removeTile
                // below.
                copy = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(tile->dataSize), DT_ALLOC_PERM));
                ok = copy != nullptr;
                if (copy) {
                    std::memcpy(copy, tile->data, static_cast<size_t>(tile->dataSize));
                    ClearLinks(copy);
                }
            }
            // A layer without polygons still gets an entry, null with size 0, so positions keep
            // matching those in layers.
            out.emplace_back(copy, copy ? tile->dataSize : 0);
            // Removing each tile before the next is built keeps the layers of one square from
            // being linked to each other.
            mesh->removeTile(mesh->getTileRefAt(h->tx, h->ty, h->tlayer), nullptr, nullptr);
        }
        for (dtCompressedTileRef ref : refs) cache->removeTile(ref, nullptr, nullptr);
        if (!ok) nav::FreeLayers(out);
    }

    // Back to the bytes dtCreateNavMeshData made: the links addTile wrote cleared (it writes
    // them all again when the tile is added).
    static void ClearLinks(unsigned char* data) {
        dtMeshHeader h;
        std::memcpy(&h, data, sizeof h);
        // Detour lays tile data out as header, vertices, polygons and links, each part padded to 4
        // bytes. A vertex is three floats, so 100 vertices take 1200 bytes.
        const size_t polysAt = static_cast<size_t>(dtAlign4(sizeof(dtMeshHeader)) + dtAlign4(12 * h.vertCount));
        const size_t linksAt = polysAt + static_cast<size_t>(dtAlign4(static_cast<int>(sizeof(dtPoly)) * h.polyCount));
        for (int i = 0; i < h.polyCount; ++i) {
            // Tile data starts out zeroed, so the untouched value is 0 and not DT_NULL_LINK, which
            // addTile writes.
            const unsigned int none = 0;
            std::memcpy(data + polysAt + sizeof(dtPoly) * static_cast<size_t>(i) + offsetof(dtPoly, firstLink), &none,
                        sizeof none);
        }
        std::memset(data + linksAt, 0, sizeof(dtLink) * static_cast<size_t>(h.maxLinkCount));
    }

    std::shared_ptr<BakeJob> MakeJob(TileKey k, uint64_t generation) {
        auto job = std::make_shared<BakeJob>();
        job->key = k;
        job->generation = generation;
        // Geometry is gathered here on the calling thread. Changes made after this point show up
        // as a newer generation on the tile, not in the job.
        job->input = nav::GatherTile(geometry, s, k.x, k.y);
        return job;
    }

    // Decides by the distance from the viewer to the tile's centre in x and z. Tiles beyond the
    // geometry's bounds are left out, as a bake there would find nothing.
    bool Wanted(TileKey k) const {
        if (!wanted || geometry.Empty()) return false;
        const nav::Aabb box = TileBox(k);
        if (!box.OverlapsXZ(geometry.Bounds())) return false;
        const Vec2 c{(box.min.x + box.max.x) * 0.5f - center.x, (box.min.z + box.max.z) * 0.5f - center.z};
        return glm::length(c) <= WantLimit();
    }

    // Tiles wanted and not current, nearest first.
    std::vector<TileKey> Missing() {
        std::vector<std::pair<float, TileKey>> out;
        if (!wanted || geometry.Empty()) return {};
        nav::Aabb around{center - Vec3{radius}, center + Vec3{radius}};
        TilesOver(around, [&](TileKey k) {
            if (!Wanted(k)) return;
            // Creates the entry of a tile seen for the first time, whose fresh state reads as
            // missing.
            TileState& st = tiles[k];
            if (st.inFlight || st.bakedGeneration == st.generation) return;
            const float t = TileSize();
            const Vec2 c{(static_cast<float>(k.x) + 0.5f) * t - center.x, (static_cast<float>(k.y) + 0.5f) * t - center.z};
            // Squared distance is enough for sorting, and equal distances fall back to the key, so
            // the order is the same on each run.
            out.emplace_back(glm::dot(c, c), k);
        });
        std::sort(out.begin(), out.end());
        std::vector<TileKey> keys;
        keys.reserve(out.size());
        for (auto& [d, k] : out) keys.push_back(k);
        return keys;
    }

    // Lies beyond WantLimit so that a viewer moving back and forth does not load and drop the same
    // tile. With radius 50, margin 10 and tiles of 10, a tile is wanted within 57.1 and dropped
    // past 70.
    float DropLimit() const { return radius + s.unloadMargin + TileSize(); }
    // 0.71 is about half the diagonal of a unit square, so a tile with just a corner inside the
    // radius is still wanted.
    float WantLimit() const { return radius + TileSize() * 0.71f; }

    // Returns whether any tile was dropped.
    bool DropFar() {
        const float limit = DropLimit();
        bool any = false;
        for (auto it = tiles.begin(); it != tiles.end();) {
            const TileKey k = it->first;
            const float t = TileSize();
            const Vec2 c{(static_cast<float>(k.x) + 0.5f) * t - center.x, (static_cast<float>(k.y) + 0.5f) * t - center.z};
            // A tile in flight is kept so that SwapIn finds its entry; a later pass drops it if it
            // is still too far.
            if (!it->second.inFlight && (!wanted || glm::length(c) > limit)) {
                if (it->second.bakedGeneration) RemoveTile(k);
                it = tiles.erase(it);
                any = true;
                ++changes;
            } else {
                ++it;
            }
        }
        return any;
    }

    // How far the viewer may move before a tile crosses the drop or the want limit or the range
    // that Missing walks takes in another row or column of tiles.
    float Slack() const {
        const float t = TileSize();
        // Moving the viewer by some distance changes the distance to any tile by no more than
        // that, so the smallest margin found bounds how far it can go without effect.
        float slack = FLT_MAX;
        auto tileDistance = [&](TileKey k) {
            const Vec2 c{(static_cast<float>(k.x) + 0.5f) * t - center.x, (static_cast<float>(k.y) + 0.5f) * t - center.z};
            return glm::length(c);
        };
        for (const auto& [k, st] : tiles) slack = std::min(slack, std::abs(tileDistance(k) - DropLimit()));
        if (wanted && !geometry.Empty()) {
            for (const float edge : {center.x - radius, center.x + radius, center.z - radius, center.z + radius}) {
                // With tiles of 10 and an edge at 57, the edge is 7 above one tile line and 3
                // below the next, so the slack is at most 3.
                const float below = edge - std::floor(edge / t) * t;
                slack = std::min({slack, below, t - below});
            }
            TilesOver({center - Vec3{radius}, center + Vec3{radius}},
                      [&](TileKey k) { slack = std::min(slack, std::abs(tileDistance(k) - WantLimit())); });
        }
        // Room for rounding in the distances.
        return slack - 0.01f;
    }

    void Submit(TileKey k) {
        ++changes;
        TileState& st = tiles[k];
        st.inFlight = true;
        auto job = MakeJob(k, st.generation);
        // A tile from the store waits just as long as a baked one, so tiles appear at the same
        // poll whether the store had them or not.
        job->due = tick + s.latencyPolls;
        inFlight.push_back(job);
        if (s.bakeShortcuts) {
            job->inputKey = nav::MakeInputKey(job->input, s);
            // Baked before from the same input: the same swap-in path, without the worker.
            if (nav::TileStore::Shared().Find(job->inputKey, job->layers, &job->built)) {
                job->fromStore = true;
                // No lock is needed, as this job is never given to the worker. SwapIn still
                // handles it when it comes due.
                job->done = true;
                return;
            }
        }
        worker.Submit(std::move(job));
    }

    void Poll(int submitLimit) {
        ++tick;
        // Submitted at tick 10 with a latency of 2, a job is swapped in at tick 12. Waiting for a
        // slow bake, instead of skipping it, keeps the moment of arrival independent of the
        // worker's speed.
        while (!inFlight.empty() && inFlight.front()->due <= tick) {
            auto job = inFlight.front();
            inFlight.pop_front();
            worker.Wait(*job);
            SwapIn(*job);
        }
        const Vec2 at{center.x, center.z};
        // Written as a negated less-than so that a NaN distance also leads to the full passes.
        if (!s.bakeShortcuts || changes != settledChanges || !(glm::distance(at, settledAt) < settledSlack)) {
            const bool dropped = DropFar();
            const std::vector<TileKey> missing = Missing();
            int submitted = 0;
            for (TileKey k : missing) {
                // The rest stays missing for the next poll. Since the list was not empty, the
                // settled state below is not recorded and that poll looks again.
                if (submitted >= submitLimit) break;
                Submit(k);
                ++submitted;
            }
            if (!dropped && missing.empty()) {
                settledChanges = changes;
                settledAt = at;
                settledSlack = Slack();
            }
        }
        UpdateObstacles(8);
    }

    // Each cache update takes in the queued requests and rebuilds at most one tile, so maxRounds
    // limits the tiles rebuilt in one call. The callers passing 1 << 20 want the backlog finished.
    void UpdateObstacles(int maxRounds) {
        for (int i = 0; i < maxRounds && cacheUpdatesPending > 0; ++i) {
            bool upToDate = false;
            cache->update(0.f, mesh, &upToDate);
            ++version;
            if (upToDate) cacheUpdatesPending = 0;
        }
    }

    dtObstacleRef AddToCache(const Vec3& center, const Vec3& half, float yaw) {
        const float c[3]{center.x, center.y, center.z};
        const float h[3]{half.x, half.y, half.z};
        dtObstacleRef ref = 0;
        dtStatus st = cache->addBoxObstacle(c, h, glm::radians(yaw), &ref);
        if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
            // The request queue is full: apply what is queued, then ask again.
            cacheUpdatesPending = 1;
            UpdateObstacles(1 << 20);
            st = cache->addBoxObstacle(c, h, glm::radians(yaw), &ref);
        }
        cacheUpdatesPending = 1;
        // A result of 0 means the cache did not take the obstacle, for example because all its
        // obstacle slots are in use.
        return dtStatusFailed(st) ? 0 : ref;
    }

    void RemoveFromCache(dtObstacleRef ref) {
        // An obstacle that could not be added again over a new tile has ref 0 and leaves nothing
        // to remove.
        if (!ref) return;
        if (dtStatusDetail(cache->removeObstacle(ref), DT_BUFFER_TOO_SMALL)) {
            cacheUpdatesPending = 1;
            UpdateObstacles(1 << 20);
            cache->removeObstacle(ref);
        }
        cacheUpdatesPending = 1;
    }

    // --- queries ---
    bool Nearest(const Vec3& p, const float* ext, const dtQueryFilter& f, dtPolyRef& ref, float* out) const {
        ref = 0;
        if (!query) return false;
        const float pt[3]{p.x, p.y, p.z};
        // Detour reports success with a zero reference when no polygon lies in the search box, so
        // both have to be checked. The output point is meaningful only when this returns true.
        if (dtStatusFailed(query->findNearestPoly(pt, ext, &f, &ref, out)) || !ref) return false;
        return true;
    }
};

DetourNavMesh::DetourNavMesh(const NavBakeSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
DetourNavMesh::~DetourNavMesh() = default;

const NavBakeSettings& DetourNavMesh::Settings() const { return impl_->s; }
float DetourNavMesh::TileSize() const { return impl_->TileSize(); }

// Replaces whatever is stored under the root's instance id, including volumes from AddAreaVolume,
// which uses the same key. The old and the new bounds are both marked, so tiles the object left
// are rebaked too.
void DetourNavMesh::AddStaticGeometry(GameObject& root, uint32_t layerMask) {
    ++impl_->changes;
    nav::Aabb old;
    if (impl_->geometry.Remove(root.InstanceId(), old)) impl_->GeometryChanged(old);
    nav::GeometrySource src = nav::CollectStaticGeometry(root, layerMask);
    // Bounds and emptiness are read before src is moved into the set.
    const nav::Aabb box = src.bounds;
    const bool any = !src.pieces.empty();
    impl_->geometry.Set(root.InstanceId(), std::move(src));
    if (any) impl_->GeometryChanged(box);
}

// Works like AddStaticGeometry and shares its key: for one root, the later of the two calls is the
// one that counts.
void DetourNavMesh::AddAreaVolume(GameObject& root, int area) {
    ++impl_->changes;
    nav::Aabb old;
    if (impl_->geometry.Remove(root.InstanceId(), old)) impl_->GeometryChanged(old);
    nav::GeometrySource src = nav::CollectAreaVolumes(root, area);
    const nav::Aabb box = src.bounds;
    const bool any = !src.volumes.empty();
    impl_->geometry.Set(root.InstanceId(), std::move(src));
    if (any) impl_->GeometryChanged(box);
}

void DetourNavMesh::RemoveGeometry(GameObject& root) {
    ++impl_->changes;
    nav::Aabb old;
    if (impl_->geometry.Remove(root.InstanceId(), old)) impl_->GeometryChanged(old);
}

void DetourNavMesh::UpdateAround(const Vec3& center, float radius) {
    Impl& m = *impl_;
    const float r = std::max(radius, 0.f);
    // A moved centre is not counted as a change, since Poll measures the movement itself against
    // the slack.
    if (!m.wanted || r != m.radius) ++m.changes;
    m.center = center;
    m.radius = r;
    m.wanted = true;
}

void DetourNavMesh::Poll() { impl_->Poll(impl_->s.submitsPerPoll); }

// Brings all tiles in range up to date before returning, ignoring both the submit limit and the
// latency.
void DetourNavMesh::BakeNow() {
    Impl& m = *impl_;
    for (auto& job : m.inFlight) m.worker.Wait(*job);
    // Jobs already in flight may turn out stale when swapped in, which makes their tiles missing
    // again, so the loop goes on until a pass leaves none.
    for (;;) {
        const auto missing = m.Missing();
        for (TileKey k : missing) m.Submit(k);
        while (!m.inFlight.empty()) {
            auto job = m.inFlight.front();
            m.inFlight.pop_front();
            m.worker.Wait(*job);
            m.SwapIn(*job);
        }
        if (m.Missing().empty()) break;
    }
    m.DropFar();
    m.UpdateObstacles(1 << 20);
}

uint64_t DetourNavMesh::Version() const { return impl_->version; }

NavMeshStats DetourNavMesh::Stats() const {
    NavMeshStats st;
    const dtNavMesh* mesh = impl_->mesh;
    // Counts mesh tiles, one per layer, while pendingTiles below counts map squares.
    for (int i = 0; mesh && i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh->getTile(i);
        if (!t || !t->header) continue;
        ++st.tiles;
        st.polys += t->header->polyCount;
    }
    st.obstacles = static_cast<int>(impl_->obstacles.size());
    for (const auto& [k, s] : impl_->tiles)
        if (s.bakedGeneration != s.generation) ++st.pendingTiles;
    st.paths = impl_->paths;
    return st;
}

bool DetourNavMesh::CalculatePath(const Vec3& from, const Vec3& to, uint32_t areaMask, NavPath& path) {
    Impl& m = *impl_;
    path.Clear();
    ++m.paths;
    const dtQueryFilter f = m.Filter(areaMask);
    // Half sizes of the search box: an end point may be up to 2 units away sideways and 4 up or
    // down and still be put on the mesh.
    const float ext[3]{2.f, 4.f, 2.f};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (!m.Nearest(from, ext, f, startRef, start)) {
        path.startOffMesh = true;
        return false;
    }
    if (!m.Nearest(to, ext, f, endRef, end)) {
        path.endOffMesh = true;
        return false;
    }
    // Kept between calls, one per thread, to save an allocation for each path.
    static thread_local std::vector<dtPolyRef> polys(kMaxPathPolys);
    int npolys = 0;
    const dtStatus st = m.query->findPath(startRef, endRef, start, end, &f, polys.data(), &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    // When the goal cannot be reached, Detour returns the way to the polygon closest to it, so the
    // last polygon differs from endRef.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[static_cast<size_t>(npolys - 1)] != endRef;
    if (partial) {
        float closest[3];
        // Pulls the goal back onto the last polygon reached, so the corners end on the corridor
        // and not at a point outside it.
        if (dtStatusSucceed(m.query->closestPointOnPoly(polys[static_cast<size_t>(npolys - 1)], end, closest, nullptr)))
            dtVcopy(end, closest);
    }
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int ncorners = 0;
    // The area crossings option adds a corner wherever the path enters another area, so one area
    // holds for the whole stretch after a corner.
    if (dtStatusFailed(m.query->findStraightPath(start, end, polys.data(), npolys, corners, flags, refs, &ncorners,
                                                 kMaxCorners, DT_STRAIGHTPATH_AREA_CROSSINGS)) ||
        ncorners == 0)
        return false;
    path.corners.reserve(static_cast<size_t>(ncorners));
    path.areas.reserve(static_cast<size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i) {
        path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
        unsigned char area = 0;
        int a = NavArea::Walkable;
        // The final corner carries no polygon reference and repeats the area before it, which
        // keeps areas as long as corners.
        if (refs[i] && dtStatusSucceed(m.mesh->getPolyArea(refs[i], &area))) a = FromRecastArea(area);
        else if (!path.areas.empty()) a = path.areas.back();
        path.areas.push_back(a);
    }
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

bool DetourNavMesh::SamplePosition(const Vec3& p, float maxDistance, uint32_t areaMask, NavHit& hit) {
    Impl& m = *impl_;
    hit = NavHit{};
    const dtQueryFilter f = m.Filter(areaMask);
    const float d = std::max(maxDistance, 0.01f);
    const float ext[3]{d, d, d};
    dtPolyRef ref = 0;
    float out[3];
    if (!m.Nearest(p, ext, f, ref, out)) return false;
    const Vec3 q{out[0], out[1], out[2]};
    // The search box reaches further at its corners than maxDistance: with a limit of 1, a point
    // offset by 0.9 in both x and z is inside the box but 1.27 away, and is refused.
    if (glm::distance(q, p) > maxDistance) return false;
    unsigned char area = 0;
    m.mesh->getPolyArea(ref, &area);
    hit.position = q;
    hit.distance = glm::distance(q, p);
    hit.area = FromRecastArea(area);
    hit.hit = true;
    return true;
}

// Returns true when the way is blocked. When it is clear the result is false, but hit still holds
// the end position, distance and area.
bool DetourNavMesh::Raycast(const Vec3& from, const Vec3& to, uint32_t areaMask, NavHit& hit) {
    Impl& m = *impl_;
    hit = NavHit{};
    const dtQueryFilter f = m.Filter(areaMask);
    const float ext[3]{1.f, 2.f, 1.f};
    dtPolyRef ref = 0;
    float start[3];
    if (!m.Nearest(from, ext, f, ref, start)) {
        // No mesh under the start: blocked at once.
        hit.position = from;
        hit.hit = true;
        return true;
    }
    const float end[3]{to.x, to.y, to.z};
    float t = 0.f, normal[3]{0.f, 0.f, 0.f};
    dtPolyRef visited[256];
    int nvisited = 0;
    if (dtStatusFailed(m.query->raycast(ref, start, end, &f, &t, normal, visited, &nvisited, 256))) {
        hit.position = from;
        hit.hit = true;
        return true;
    }
    const Vec3 s{start[0], start[1], start[2]};
    // Detour sets t to the largest float when the ray reaches its end, so 1 or less means a wall
    // was hit. From 0 to 10 with t = 0.25 the hit is at 2.5.
    const bool blocked = t <= 1.f;
    Vec3 p = blocked ? s + (to - s) * t : to;
    // The polygon where the ray ended gives the height and area of the hit; the start polygon
    // stands in if none was listed.
    dtPolyRef last = nvisited > 0 ? visited[nvisited - 1] : ref;
    float h = p.y;
    const float pp[3]{p.x, p.y, p.z};
    // The ray runs in the ground plane, so the height on the straight line can be off the surface.
    // It is kept if the polygon gives no height.
    if (dtStatusSucceed(m.query->getPolyHeight(last, pp, &h))) p.y = h;
    unsigned char area = 0;
    m.mesh->getPolyArea(last, &area);
    hit.position = p;
    hit.normal = Vec3{normal[0], normal[1], normal[2]};
    hit.distance = glm::distance(s, p);
    hit.area = FromRecastArea(area);
    hit.hit = blocked;
    return blocked;
}

Vec3 DetourNavMesh::MoveAlongSurface(const Vec3& from, const Vec3& to, uint32_t areaMask) {
    Impl& m = *impl_;
    const dtQueryFilter f = m.Filter(areaMask);
    const float ext[3]{1.f, 2.f, 1.f};
    dtPolyRef ref = 0;
    float start[3];
    if (!m.Nearest(from, ext, f, ref, start)) return to;  // off the mesh: nothing to keep to
    const float end[3]{to.x, to.y, to.z};
    float result[3];
    dtPolyRef visited[16];
    int nvisited = 0;
    if (dtStatusFailed(m.query->moveAlongSurface(ref, start, end, &f, result, visited, &nvisited, 16))) return from;
    // moveAlongSurface slides along walls but does not follow the height of the ground, so the
    // height is looked up on the last polygon visited.
    float h = result[1];
    if (nvisited > 0 && dtStatusSucceed(m.query->getPolyHeight(visited[nvisited - 1], result, &h))) result[1] = h;
    return {result[0], result[1], result[2]};
}

float DetourNavMesh::AgentRadius() const { return impl_->s.agentRadius; }

// Returns an id above 0, or 0 if the cache has no room. The mesh changes during later Poll or
// BakeNow calls, not here.
int DetourNavMesh::AddObstacle(const Vec3& center, const Vec3& halfExtents, float yawDegrees) {
    Impl& m = *impl_;
    const Vec3 half = glm::abs(halfExtents);
    const dtObstacleRef ref = m.AddToCache(center, half, yawDegrees);
    if (!ref) {
        Log::Warning("NavMesh: no room for another obstacle ({} in use)", m.obstacles.size());
        return 0;
    }
    // Ids count upwards and are not reused, so an old id cannot hit a newer obstacle.
    const int id = m.nextObstacle++;
    m.obstacles[id] = {ref, center, half, yawDegrees};
    return id;
}

void DetourNavMesh::RemoveObstacle(int id) {
    Impl& m = *impl_;
    auto it = m.obstacles.find(id);
    // Unknown or already removed ids are ignored.
    if (it == m.obstacles.end()) return;
    m.RemoveFromCache(it->second.ref);
    m.obstacles.erase(it);
}

void DetourNavMesh::ForEachEdge(const std::function<void(const Vec3&, const Vec3&, int, bool)>& fn) const {
    const dtNavMesh* mesh = impl_->mesh;
    for (int i = 0; mesh && i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh->getTile(i);
        if (!t || !t->header) continue;
        for (int p = 0; p < t->header->polyCount; ++p) {
            const dtPoly& poly = t->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const int area = FromRecastArea(poly.getArea());
            for (int e = 0; e < poly.vertCount; ++e) {
                // Detour stores 0 for no neighbour, the neighbour's index plus one within the
                // tile, or a value with DT_EXT_LINK set on a tile edge.
                const unsigned short nei = poly.neis[e];
                bool border = nei == 0;
                if (nei & DT_EXT_LINK) {
                    // A tile edge: a border unless a link to the next tile leaves from it.
                    border = true;
                    for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = t->links[l].next)
                        if (t->links[l].edge == e) {
                            border = false;
                            break;
                        }
                } else if (nei != 0 && static_cast<int>(nei) - 1 < p) {
                    // For polygon 5, a stored 3 means polygon 2, which has already reported the
                    // shared edge.
                    continue;  // inner edge, drawn from the other side
                }
                const float* a = &t->verts[poly.verts[e] * 3];
                const float* b = &t->verts[poly.verts[(e + 1) % poly.vertCount] * 3];
                fn({a[0], a[1], a[2]}, {b[0], b[1], b[2]}, area, border);
            }
        }
    }
}

// Returns the number of layers the tile gives. Nothing is swapped in, and the job frees its layers
// on return.
int DetourNavMesh::BakeTileForMeasure(const Vec3& p) {
    Impl& m = *impl_;
    const float t = m.TileSize();
    const TileKey k{static_cast<int>(std::floor(p.x / t)), static_cast<int>(std::floor(p.z / t))};
    auto job = m.MakeJob(k, 0);
    // A baker of its own: the worker's keeps what it baked, and this measures a first bake.
    nav::TileBaker baker(m.s);
    baker.Bake(job->input, job->layers);
    return static_cast<int>(job->layers.size());
}

// Bakes each tile over the geometry's bounds into one file, whatever the viewer's position.
// Returns the number of tiles, or -1 if the file could not be written.
int DetourNavMesh::WriteTileFile(const std::string& path, int threads) {
    Impl& m = *impl_;
    std::vector<TileKey> keys;
    if (!m.geometry.Empty()) m.TilesOver(m.geometry.Bounds(), [&](TileKey k) { keys.push_back(k); });
    std::vector<nav::TileInputKey> inputs(keys.size());
    std::vector<nav::TileLayers> layers(keys.size());
    // Frees the layers on each way out, the early return included. It is declared after the vector
    // it refers to and so runs before that is destroyed.
    struct Free {
        std::vector<nav::TileLayers>& l;
        ~Free() {
            for (auto& x : l) nav::FreeLayers(x);
        }
    } freeLayers{layers};
    for (size_t i = 0; i < keys.size(); ++i)
        inputs[i] = nav::MakeInputKey(nav::GatherTile(m.geometry, m.s, keys[i].x, keys[i].y), m.s);

    // Unchanged since the file was written: nothing to bake.
    nav::TileFile existing;
    // The file is reused if it has as many tiles as needed and holds each input key, so a change
    // to a single tile's input leads to a full rewrite.
    if (existing.Open(path) && existing.TileCount() == keys.size()) {
        bool same = true;
        nav::TileLayers found;
        for (size_t i = 0; same && i < keys.size(); ++i) {
            same = existing.Find(inputs[i], found);
            nav::FreeLayers(found);
        }
        if (same) return static_cast<int>(keys.size());
    }

    // Each thread bakes every n-th tile with a baker of its own.
    const int n = std::clamp(threads, 1, 16);
    // With four threads, the one starting at 1 takes tiles 1, 5, 9 and so on. No two write the
    // same element of layers and the geometry is only read, so no lock is needed.
    auto bakeShare = [&](int first) {
        nav::TileBaker baker(m.s);
        for (size_t i = static_cast<size_t>(first); i < keys.size(); i += static_cast<size_t>(n))
            baker.Bake(nav::GatherTile(m.geometry, m.s, keys[i].x, keys[i].y), layers[i]);
    };
    std::vector<std::thread> pool;
    // The calling thread does share 0 itself, so n - 1 threads are started.
    for (int t = 1; t < n; ++t) pool.emplace_back(bakeShare, t);
    bakeShare(0);
    for (auto& t : pool) t.join();

    // Each tile's finished Detour tiles, built from its layers alone on a mesh of the same
    // settings, as a swap-in in play would build them.
    std::vector<nav::TileLayers> built(keys.size());
    Free freeBuilt{built};
    // A separate instance provides the empty mesh BuildFinished needs and leaves the tiles in play
    // alone.
    DetourNavMesh scratch(m.s);
    for (size_t i = 0; i < keys.size(); ++i) scratch.impl_->BuildFinished(layers[i], built[i]);

    std::vector<nav::TileFile::Written> tiles;
    tiles.reserve(keys.size());
    // Holds pointers into the three vectors, which must not be resized before Write returns.
    for (size_t i = 0; i < keys.size(); ++i) tiles.push_back({&inputs[i], &layers[i], &built[i]});
    return nav::TileFile::Write(path, tiles) ? static_cast<int>(keys.size()) : -1;
}

}  // namespace engine
