#pragma once
// The water sensor of a non-player body: four times a second it drowns the body when its origin
// plus DepthForDrowning is below the water surface, and clears the body's in-water flag when not.
#include "core/SlowUpdateProc.h"
#include "engine/scene/Object.h"
#include "player/WaterSensor.h"

#include <memory>
#include <optional>

namespace engine {
class ParticleSystem;
}

namespace Game::Character {

class HitEntity;

class CharacterWaterSensor : public WaterSensor {
public:
    static constexpr float slowUpdateTime = 0.25f;

    bool CWS_DebugLog = false;
    engine::Weak<engine::ParticleSystem> WaterEffect;
    float DepthForDrowning = 1.6f;

    void Awake() override;
    void FixedUpdate() override;
    // Re-evaluates and remembers the body to hurt (a pooled body set up again).
    void Init(HitEntity* hitEntity);

private:
    void SlowUpdate();

    engine::Weak<HitEntity> currentHitEntity;
    std::optional<SlowUpdateProc> timer;
};

}  // namespace Game::Character
