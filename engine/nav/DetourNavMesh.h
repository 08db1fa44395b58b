#pragma once
// The navigation mesh on Recast and Detour: tiles of a fixed grid, rasterised from the added
// geometry on one worker thread into compressed height layers, and turned into Detour tiles on
// the main thread (obstacles are carved then, from the tile cache). A tile whose input was baked
// before, in this process or into a tile file ahead of play (nav::TileStore), takes those layers
// without a bake; from a tile file it also takes the finished Detour tiles, which it adds to the
// mesh as they are instead of building them from the layers.
//
// Swap-in is deterministic, wherever the layers come from: a tile queued in poll N is swapped in at poll N + latency exactly
// (the main thread waits in the rare case that the worker has not finished it by then), and at
// most `submitsPerPoll` tiles are queued per poll, so headless runs with a seed repeat exactly.
#include "engine/nav/NavMesh.h"

#include <memory>
#include <string>

namespace engine {

struct NavBakeSettings {
    float cellSize = 0.4f;
    float cellHeight = 0.2f;
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentClimb = 0.45f;
    float agentMaxSlope = 45.f;  // degrees
    int tileCells = 48;          // tile edge in cells
    int maxTileLayers = 2048;    // Detour tiles (one per height layer of a grid tile)
    int maxObstacles = 512;
    int submitsPerPoll = 3;
    int latencyPolls = 3;
    float unloadMargin = 60.f;   // tiles this far beyond the wanted radius are dropped
    bool bakeShortcuts = true;   // cheaper bakes and polls with the same results (off only to compare)
};

class DetourNavMesh final : public NavMesh {
public:
    explicit DetourNavMesh(const NavBakeSettings& settings = {});
    ~DetourNavMesh() override;

    const NavBakeSettings& Settings() const;
    float TileSize() const;  // metres

    void AddStaticGeometry(GameObject& root, uint32_t layerMask = 0xffffffffu) override;
    void AddAreaVolume(GameObject& root, int area) override;
    void RemoveGeometry(GameObject& root) override;
    void UpdateAround(const Vec3& center, float radius) override;
    void Poll() override;
    void BakeNow() override;
    uint64_t Version() const override;
    NavMeshStats Stats() const override;

    bool CalculatePath(const Vec3& from, const Vec3& to, uint32_t areaMask, NavPath& path) override;
    bool SamplePosition(const Vec3& p, float maxDistance, uint32_t areaMask, NavHit& hit) override;
    bool Raycast(const Vec3& from, const Vec3& to, uint32_t areaMask, NavHit& hit) override;
    Vec3 MoveAlongSurface(const Vec3& from, const Vec3& to, uint32_t areaMask) override;
    float AgentRadius() const override;

    int AddObstacle(const Vec3& center, const Vec3& halfExtents, float yawDegrees) override;
    void RemoveObstacle(int id) override;

    void ForEachEdge(const std::function<void(const Vec3&, const Vec3&, int, bool)>& fn) const override;

    // Bakes the one grid tile holding `p` on the calling thread, without swapping it in; returns
    // the number of height layers (benchmarks).
    int BakeTileForMeasure(const Vec3& p);

    // Bakes every grid tile over the added geometry on `threads` threads of the caller's, builds
    // their finished Detour tiles and writes both, keyed by their input, as a tile file that a later mesh over the same
    // geometry and settings takes its tiles from (see TileStore::OpenFile). When `path` already
    // holds exactly these tiles' inputs it is left as it is. Returns the number of tiles, or -1
    // when the file cannot be written.
    int WriteTileFile(const std::string& path, int threads = 1);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
