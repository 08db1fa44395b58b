#pragma once
// Adds ground and water below the body to the water sensor: one downward ray per physics step
// into a reused buffer of ten hits.
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"
#include "player/WaterSensor.h"

#include <array>
#include <cstdint>

namespace Game::Character {

class SurfaceSensor : public WaterSensor {
public:
    static constexpr int kMaxHits = 10;

    bool PSS_DebugLog = false;
    uint32_t SurfaceLayerMask = 0;
    engine::Vec3 TransformPositionOffset{0.f};
    float CheckingRayLenght = 3.f;

    void Awake() override;
    void CheckSurface() override;

    bool AboveGround() const { return currSurfaceStatePack.AboveGround; }
    void SetAboveGround(bool v) { currSurfaceStatePack.AboveGround = v; }
    float CurrGroundSurfaceHeight() const { return groundHeight; }
    const SurfaceStatePack& CurrSurfaceStatePack() const { return currSurfaceStatePack; }
    int HitCount() const { return hitCount; }

protected:
    std::array<engine::RaycastHit, kMaxHits> currentHits{};
    int hitCount = 0;
    float groundHeight = defaultSurfaceHeight;
};

}  // namespace Game::Character
