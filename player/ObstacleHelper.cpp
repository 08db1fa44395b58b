/*
 * Finds a climbable top with three rays: forward to a face, down just behind it to the top, then
 * up from the top for headroom. FindObstacle gathers the hits, and GetType turns them into a class
 * through Classify. Without a face or a top the result is a default Obstacle of type None.
 */
#include "player/ObstacleHelper.h"

#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <limits>

namespace Game::Character::CharacterController {

using engine::Vec3;

const char* ObstacleTypeName(ObstacleType t) {
    switch (t) {
        case ObstacleType::None: return "None";
        case ObstacleType::ObstacleLow: return "Low";
        case ObstacleType::ObstacleMedium: return "Medium";
        case ObstacleType::ObstacleHigh: return "High";
    }
    return "?";
}

namespace {
// All-hits results come unordered: pick the nearest that passes.
template <typename Pred>
const engine::RaycastHit* Nearest(const std::vector<engine::RaycastHit>& hits, Pred ok) {
    const engine::RaycastHit* best = nullptr;
    for (const auto& h : hits) {
        // Trigger volumes are not solid, so they must not hide a wall or ledge behind them.
        if (h.collider && h.collider->IsTrigger()) continue;
        if (!ok(h)) continue;
        if (!best || h.distance < best->distance) best = &h;
    }
    return best;
}
}  // namespace

Obstacle ObstacleHelper::FindObstacle(const Vec3& p, const Vec3& d, float reach, float heightLimit, uint32_t mask) {
    const Vec3 up{0.f, 1.f, 0.f};
    const auto forward = engine::Physics::RaycastAll(p + up * 0.5f, d, reach, mask);
    // A normal whose y is 0.2 or more leans upward like a slope or floor, so it is no front to
    // climb.
    const auto* face = Nearest(forward, [](const engine::RaycastHit& h) { return h.normal.y < 0.2f; });
    if (!face) return {};
    // Starts 0.25 past the face, so the downward ray meets the top instead of sliding along the
    // wall.
    const Vec3 from = face->point + d * 0.25f + up * heightLimit;
    const auto down = engine::Physics::RaycastAll(from, -up, heightLimit);
    const auto* top = Nearest(down, [](const engine::RaycastHit&) { return true; });
    if (!top) return {};
    Obstacle o;
    o.Type = GetType(p, top->point);
    o.WallPoint = top->point;
    o.WallNormal = face->normal;
    o.Height = top->distance;
    o.Distance = face->distance;
    return o;
}

ObstacleType ObstacleHelper::Classify(float h, float headroom) {
    // Too little room rejects a top of any height. With enough room, 0.9 is Low, 1.2 Medium, 2
    // High, and 3 or more None.
    if (headroom < 2.f) return ObstacleType::None;
    if (h < 1.f) return ObstacleType::ObstacleLow;  // a top below the feet counts too
    if (h < 1.5f) return ObstacleType::ObstacleMedium;
    if (h < 3.f) return ObstacleType::ObstacleHigh;
    return ObstacleType::None;
}

ObstacleType ObstacleHelper::GetType(const Vec3& g, const Vec3& w) {
    engine::RaycastHit hit;
    float headroom = std::numeric_limits<float>::infinity();
    // Started a hair above the top so the ray does not hit the top surface itself.
    if (engine::Physics::Raycast(w + Vec3{0.f, 0.01f, 0.f}, {0.f, 1.f, 0.f}, &hit)) headroom = hit.distance + 0.01f;
    return Classify(w.y - g.y, headroom);
}

}  // namespace Game::Character::CharacterController
