#include "player/SurfaceSensor.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace Game::Character {

namespace {
// Level ground: two checks in a row within this of each other.
constexpr float kLevel = 1e-3f;
// A body rising or falling faster than this is not standing.
constexpr float kStandingVerticalSpeed = 0.5f;
// Farther than this from the last check is a body put somewhere else, not one walking on.
constexpr float kStrideBetweenChecks = 1.f;
}  // namespace

void SurfaceSensor::Awake() {
    WaterSensor::Awake();
    groundHeight = waterHeight;
    body = GetComponent<engine::Rigidbody>();
}

void SurfaceSensor::OnEnable() {
    // A pooled body comes back elsewhere: what it stood on before says nothing.
    previousGroundHeight = defaultSurfaceHeight;
    stepsSinceCheck = 0;
}

void SurfaceSensor::FixedUpdate() {
    if (CheckDue())
        CheckSurface();
    else
        WaterSensor::CheckSurface();
}

bool SurfaceSensor::CheckDue() {
    if (!ReduceWithDistance) return true;
    const SurfaceStatePack& p = currSurfaceStatePack;
    const engine::Rigidbody* rb = body.Get();
    const engine::Vec3 at = transform().Position();
    const bool standing = p.AboveGround && !p.AboveWater && !p.InWater && waterTriggersCount == 0 &&
                          std::fabs(groundHeight - previousGroundHeight) <= kLevel &&
                          (!rb || std::fabs(rb->Velocity().y) <= kStandingVerticalSpeed) &&
                          std::hypot(at.x - checkedAt.x, at.z - checkedAt.z) <= kStrideBetweenChecks;
    int interval = 1;
    if (standing) {
        // The world's systems live as long as it: looked up once.
        if (!animation) animation = engine::World::Get().GetSystem<engine::AnimationSystem>();
        if (animation) interval = animation->CheckInterval(at);
    }
    if (++stepsSinceCheck < interval) return false;
    stepsSinceCheck = 0;
    return true;
}

void SurfaceSensor::CheckSurface() {
    WaterSensor::CheckSurface();
    stepsSinceCheck = 0;
    previousGroundHeight = groundHeight;
    checkedAt = transform().Position();
    const engine::Ray ray{transform().Position() + TransformPositionOffset, {0.f, -1.f, 0.f}};
    // Water volumes are triggers: the ray must see them to find water below.
    hitCount = engine::Physics::RaycastNonAlloc(ray, currentHits.data(), kMaxHits, CheckingRayLenght,
                                                SurfaceLayerMask, engine::QueryTriggerInteraction::Collide);
    currSurfaceStatePack.AboveGround = false;
    currSurfaceStatePack.AboveWater = false;
    float highestWater = defaultSurfaceHeight, highestGround = defaultSurfaceHeight;
    for (int i = 0; i < hitCount; ++i) {
        const engine::RaycastHit& hit = currentHits[static_cast<size_t>(i)];
        if (!hit.collider) continue;
        const bool water = hit.collider->gameObject().Layer() == WaterLayerNumber;
        if (water) {
            if (currSurfaceStatePack.InWater) continue;
            // The surface is where the trigger object sits, not where the ray met its box.
            highestWater = std::max(highestWater, hit.collider->transform().Position().y);
            currSurfaceStatePack.AboveWater = true;
        } else if (!hit.collider->IsTrigger()) {
            highestGround = std::max(highestGround, hit.point.y);
            currSurfaceStatePack.AboveGround = true;
        }
    }
    if (currSurfaceStatePack.AboveWater) waterHeight = highestWater;
    if (currSurfaceStatePack.AboveGround) groundHeight = highestGround;
    if (currSurfaceStatePack.InWater) currSurfaceStatePack.AboveWater = false;
}

}  // namespace Game::Character
