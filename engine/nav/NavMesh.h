#pragma once
// The navigation mesh of the running world: the one interface game code plans movement with.
//
// Geometry comes from static colliders, added and removed by object. The mesh is built in tiles
// around a position the game keeps updating (the viewer); tiles are baked on a worker thread and
// swapped in by Poll() on the main thread, a few per frame, so a frame never waits on a bake.
// Areas are named ("Walkable", "Not Walkable", "Jump", "Water") and carry a traversal cost; area
// masks have bit (1 << area) set for each area a query may use. Obstacles are boxes that carve
// the mesh until removed.
//
// NavMesh::Get() is the world's current mesh (the Recast/Detour one unless a test installs the
// stub, a mesh without geometry that answers every query with a straight line).
// Queries outside the mesh report "no path", never an error.
#include "engine/math/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

namespace NavArea {
inline constexpr int Walkable = 0;
inline constexpr int NotWalkable = 1;
inline constexpr int Jump = 2;
inline constexpr int Water = 3;
inline constexpr int kCount = 16;
inline constexpr uint32_t AllAreas = 0xffffffffu;
}  // namespace NavArea

enum class NavPathStatus { Complete, Partial, Invalid };

// A planned path: the corners of the straight route from start to end. `areas[i]` is the area
// of the segment that starts at corners[i] (the last entry is the area at the end point).
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;
    std::vector<int> areas;
    // Set when planning failed because no mesh lies near the start or the end (the caller may
    // start or aim nearby); the start is checked first.
    bool startOffMesh = false;
    bool endOffMesh = false;
    void Clear() {
        status = NavPathStatus::Invalid;
        corners.clear();
        areas.clear();
        startOffMesh = false;
        endOffMesh = false;
    }
    float Length() const;
};

// A point found on the mesh (nearest point, ray hit, path sample).
struct NavHit {
    Vec3 position{0.f};
    Vec3 normal{0.f};  // ray hits: the wall's normal, horizontal
    float distance = 0.f;
    int area = NavArea::Walkable;
    bool hit = false;
};

struct NavMeshStats {
    int tiles = 0;
    int polys = 0;
    int obstacles = 0;
    int pendingTiles = 0;  // wanted around the viewer, not yet swapped in
    int64_t paths = 0;     // path queries answered so far
};

class NavMesh {
public:
    virtual ~NavMesh() = default;

    // The world's current mesh (created with the navigation system on first use).
    static NavMesh& Get();
    // Replaces the world's mesh (agents re-plan); for tests and tools.
    static void Install(std::unique_ptr<NavMesh> mesh);
    // Installs the straight-line stub and returns it.
    static NavMesh& InstallStub();

    // --- geometry ---
    // The static, non-trigger colliders on `root` and below it (active ones, on layers in
    // `layerMask`) become walkable surface and walls. Adding the same object again refreshes it.
    virtual void AddStaticGeometry(GameObject& root, uint32_t layerMask = 0xffffffffu) = 0;
    // The colliders on `root` and below it (triggers too) mark the mesh inside them with `area`.
    virtual void AddAreaVolume(GameObject& root, int area) = 0;
    // Forgets what `root` added; the tiles it touched are rebaked.
    virtual void RemoveGeometry(GameObject& root) = 0;
    // The mesh is wanted within `radius` of `center`; tiles far beyond are dropped.
    virtual void UpdateAround(const Vec3& center, float radius) = 0;
    // Main thread, once a frame: swaps in finished tiles, queues new bakes, applies obstacles.
    virtual void Poll() = 0;
    // Bakes everything wanted now and waits for it (tests, tools, benchmarks).
    virtual void BakeNow() = 0;
    // Counts up whenever the mesh changes (tiles or obstacles), so agents know to re-plan.
    virtual uint64_t Version() const = 0;
    virtual NavMeshStats Stats() const = 0;

    // --- queries ---
    // Plans a path; false (and an invalid path) when either end is off the mesh or nothing
    // connects them. A partial path ends at the reachable point nearest the target. An end off
    // the mesh is no warning (targets stand on roads and roofs, cars drive on roads): the path's
    // startOffMesh or endOffMesh says so.
    virtual bool CalculatePath(const Vec3& from, const Vec3& to, uint32_t areaMask, NavPath& path) = 0;
    // The mesh point nearest `p` within `maxDistance`.
    virtual bool SamplePosition(const Vec3& p, float maxDistance, uint32_t areaMask, NavHit& hit) = 0;
    // Walks from `from` towards `to` along the mesh; true and the wall when blocked on the way,
    // false when `to` is reached (hit.position is then `to` on the mesh).
    virtual bool Raycast(const Vec3& from, const Vec3& to, uint32_t areaMask, NavHit& hit) = 0;
    // Where a body at `from` ends up moving towards `to` while staying on the mesh.
    virtual Vec3 MoveAlongSurface(const Vec3& from, const Vec3& to, uint32_t areaMask) = 0;

    // The walker radius the mesh keeps off walls (0 for a mesh without walls).
    virtual float AgentRadius() const = 0;

    // --- obstacles ---
    // A box (centre, half extents, yaw in degrees) carved out of the mesh; returns its id (> 0).
    virtual int AddObstacle(const Vec3& center, const Vec3& halfExtents, float yawDegrees) = 0;
    virtual void RemoveObstacle(int id) = 0;

    // --- the development view ---
    // Every polygon edge of the swapped-in tiles; `border` marks edges with no neighbour.
    virtual void ForEachEdge(const std::function<void(const Vec3& a, const Vec3& b, int area, bool border)>& fn) const = 0;

    // --- areas (shared by every mesh) ---
    // Area number of a name, -1 when unknown.
    static int GetAreaFromName(const std::string& name);
    static const std::string& AreaName(int area);
    // Defines or renames an area (0..kCount-1).
    static void SetAreaName(int area, const std::string& name);
    static float GetAreaCost(int area);
    static void SetAreaCost(int area, float cost);
    // Restores the built-in names and costs (the world's reset does it too).
    static void ResetAreas();
};

}  // namespace engine
