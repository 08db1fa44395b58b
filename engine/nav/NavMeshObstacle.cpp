/*
 * Keeps one box carved into the navigation mesh in step with its object. NavSystem calls Sync on
 * each update; it compares the current pose with the one last carved and decides whether to leave,
 * remove or replace the carve. The mesh's handle is kept in id_, where 0 means nothing is carved.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/math/Rotation.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <cmath>

namespace engine {

namespace {
float Yaw(const Transform& t) { return math::EulerAngles(t.Rotation()).y; }
// The shorter way round between two headings: 359 and 1 degrees are 2 apart, not 358.
float AngleGap(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.f);
    return d > 180.f ? 360.f - d : d;
}
}  // namespace

void NavMeshObstacle::OnEnable() {
    NavSystem::Get().Add(this);
    registered_ = true;
    lastSeen_ = transform().Position();
    stillSince_ = Time::Now();
    Sync();
}

void NavMeshObstacle::OnDisable() {
    Uncarve();
    if (registered_)
        if (NavSystem* s = NavSystem::Find()) s->Remove(this);
    registered_ = false;
}

void NavMeshObstacle::Uncarve() {
    if (id_ == 0) return;
    if (NavSystem* s = NavSystem::Find()) s->Mesh().RemoveObstacle(id_);
    id_ = 0;
}

void NavMeshObstacle::Sync() {
    if (!carving) {
        Uncarve();
        return;
    }
    const Transform& t = transform();
    const Vec3 pos = t.Position();
    const double now = Time::Now();
    if (glm::distance(pos, lastSeen_) > carvingMoveThreshold * 0.5f) stillSince_ = now;
    lastSeen_ = pos;
    const float yaw = Yaw(t);
    const bool moved = id_ != 0 && (glm::distance(pos, carvedAt_) > carvingMoveThreshold || AngleGap(yaw, carvedYaw_) > 2.f);
    if (carveOnlyStationary && now - stillSince_ < carvingTimeToStationary) {
        if (moved) Uncarve();
        return;
    }
    if (id_ != 0 && !moved) return;
    // The old carve stays in the mesh while the interval runs, so a moving obstacle is not left
    // uncarved between two carves.
    if (id_ != 0 && now - lastCarve_ < carvingInterval) return;
    Uncarve();
    const Vec3 half = glm::abs(size * t.LossyScale()) * 0.5f;
    id_ = NavSystem::Get().Mesh().AddObstacle(t.TransformPoint(center), half, yaw);
    carvedAt_ = pos;
    carvedYaw_ = yaw;
    lastCarve_ = now;
}

}  // namespace engine
