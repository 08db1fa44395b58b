/*
 * Answers path and sample queries from their arguments alone: the Walkable bit of the area mask
 * decides success, and the given points are returned unchanged. The obstacle set and the counters
 * feed only Stats and Version.
 */
#include "engine/nav/StraightNavMesh.h"

namespace engine {

NavMeshStats StraightNavMesh::Stats() const {
    NavMeshStats s;
    s.obstacles = static_cast<int>(obstacles_.size());
    s.paths = paths_;
    return s;
}

bool StraightNavMesh::CalculatePath(const Vec3& from, const Vec3& to, uint32_t areaMask, NavPath& path) {
    // Cleared before the mask test, so a refused query cannot hand back the caller's earlier path;
    // refused queries count in paths_ too.
    path.Clear();
    ++paths_;
    if (!(areaMask & (1u << NavArea::Walkable))) return false;
    path.corners = {from, to};
    path.areas = {NavArea::Walkable, NavArea::Walkable};
    path.status = NavPathStatus::Complete;
    return true;
}

bool StraightNavMesh::SamplePosition(const Vec3& p, float, uint32_t areaMask, NavHit& hit) {
    hit = NavHit{};
    if (!(areaMask & (1u << NavArea::Walkable))) return false;
    hit.position = p;
    hit.hit = true;
    return true;
}

bool StraightNavMesh::Raycast(const Vec3& from, const Vec3& to, uint32_t, NavHit& hit) {
    hit = NavHit{};
    hit.position = to;
    hit.distance = glm::distance(from, to);
    return false;
}

int StraightNavMesh::AddObstacle(const Vec3&, const Vec3&, float) {
    const int id = nextObstacle_++;
    obstacles_.insert(id);
    ++version_;
    return id;
}

void StraightNavMesh::RemoveObstacle(int id) {
    // An unknown or already removed id leaves the version as it was.
    if (obstacles_.erase(id)) ++version_;
}

}  // namespace engine
