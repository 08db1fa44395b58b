#pragma once
// Adds ground and water below the body to the water sensor: one downward ray per physics step
// into a reused buffer of ten hits. A body set to reduce with distance that stands steadily on
// dry, level ground checks it as often as its animator writes its pose (every step near the
// camera, every few steps far off); any change below, water, a vertical move, a jump in place or
// a fresh enable brings the check back to every step.
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Object.h"
#include "player/WaterSensor.h"

#include <array>
#include <cstdint>

namespace engine {
class AnimationSystem;
class Rigidbody;
}

namespace Game::Character {

class SurfaceSensor : public WaterSensor {
public:
    static constexpr int kMaxHits = 10;

    bool PSS_DebugLog = false;
    uint32_t SurfaceLayerMask = 0;
    engine::Vec3 TransformPositionOffset{0.f};
    float CheckingRayLenght = 3.f;
    // People of the city; the hero's sensor checks every step.
    bool ReduceWithDistance = false;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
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

private:
    bool CheckDue();

    engine::Weak<engine::Rigidbody> body;
    const engine::AnimationSystem* animation = nullptr;
    float previousGroundHeight = defaultSurfaceHeight;
    engine::Vec3 checkedAt{0.f};
    int stepsSinceCheck = 0;
};

}  // namespace Game::Character
