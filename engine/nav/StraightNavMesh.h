#pragma once
// A navigation mesh without geometry for tests that need no mesh: every point is on it, every
// path is the straight line, rays are never blocked, obstacles are only counted.
#include "engine/nav/NavMesh.h"

#include <set>

namespace engine {

class StraightNavMesh final : public NavMesh {
public:
    void AddStaticGeometry(GameObject&, uint32_t) override {}
    void AddAreaVolume(GameObject&, int) override {}
    void RemoveGeometry(GameObject&) override {}
    void UpdateAround(const Vec3&, float) override {}
    void Poll() override {}
    void BakeNow() override {}
    uint64_t Version() const override { return version_; }
    NavMeshStats Stats() const override;

    bool CalculatePath(const Vec3& from, const Vec3& to, uint32_t areaMask, NavPath& path) override;
    bool SamplePosition(const Vec3& p, float maxDistance, uint32_t areaMask, NavHit& hit) override;
    bool Raycast(const Vec3& from, const Vec3& to, uint32_t areaMask, NavHit& hit) override;
    Vec3 MoveAlongSurface(const Vec3&, const Vec3& to, uint32_t) override { return to; }
    float AgentRadius() const override { return 0.f; }

    int AddObstacle(const Vec3& center, const Vec3& halfExtents, float yawDegrees) override;
    void RemoveObstacle(int id) override;

    void ForEachEdge(const std::function<void(const Vec3&, const Vec3&, int, bool)>&) const override {}

private:
    std::set<int> obstacles_;
    int nextObstacle_ = 1;
    uint64_t version_ = 1;
    int64_t paths_ = 0;
};

}  // namespace engine
