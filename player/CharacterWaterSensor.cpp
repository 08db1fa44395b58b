/*
 * Checks the water surface every physics step, but decides between drowning and clearing the flag
 * on a slower timer.
 */
#include "player/CharacterWaterSensor.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "player/HitEntity.h"

namespace Game::Character {

void CharacterWaterSensor::Awake() {
    WaterSensor::Awake();
    if (auto* fx = WaterEffect.Get()) fx->Play();
    timer.emplace([this] { SlowUpdate(); }, slowUpdateTime);
}

void CharacterWaterSensor::Init(HitEntity* hitEntity) {
    currentHitEntity = hitEntity;
    WaterSensor::Init();
}

void CharacterWaterSensor::FixedUpdate() {
    CheckSurface();
    if (timer) timer->ProceedOnFixedUpdate();
}

void CharacterWaterSensor::SlowUpdate() {
    HitEntity* body = currentHitEntity.Get();
    if (!body) return;
    // With the surface at 10 and a depth of 1.6, an origin at 8.5 gives 10.1 and clears the flag,
    // while 8.3 gives 9.9 and drowns.
    if (body->transform().Position().y + DepthForDrowning > waterHeight)
        body->IsInWater = false;
    else
        body->Drowning(waterHeight - DepthForDrowning, 1.f);
}

}  // namespace Game::Character
