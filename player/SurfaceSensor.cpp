#include "player/SurfaceSensor.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace Game::Character {

void SurfaceSensor::Awake() {
    WaterSensor::Awake();
    groundHeight = waterHeight;
}

void SurfaceSensor::CheckSurface() {
    WaterSensor::CheckSurface();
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
