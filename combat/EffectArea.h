#pragma once
// A lingering trigger volume that collects the colliders of chosen layers for a duration (below
// 0.001 s: for as long as its object is active). Placed in the city (the sector streaming
// switches those with their sectors) or left by a projectile. EffectGrowingArea grows or shrinks
// its sphere while active; DamageOverTimeArea hurts the hit entities inside at a fixed period.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "player/HitEntity.h"
#include "player/DamageType.h"

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
class SphereCollider;
}  // namespace engine
namespace Game::Character {
class HitEntity;
}

namespace Game::Effects {

class BaseFX;

class EffectArea : public engine::Behaviour {
public:
    bool DebugLog = false;
    engine::Weak<engine::Collider> TriggerCollider;
    float EffectDuration = 0.f;
    uint32_t AffectedLayers = 0xFFFFFFFFu;
    engine::Weak<BaseFX> VisualEffects;
    std::vector<engine::Weak<engine::Collider>> affectedColliders;
    double activationTime = 0;
    engine::Weak<Character::HitEntity> areaInitiator;

    bool IsActive() const { return effectIsActive_; }
    bool Permanent() const { return EffectDuration < 0.001f; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    virtual void Activate();
    void Activate(Character::HitEntity* initiator);
    virtual void Deactivate();
    virtual void StartEffect();
    virtual void StopEffect() {}
    // The colliders on AffectedLayers overlapping the trigger's volume.
    virtual std::vector<engine::Collider*> CheckTrigger(engine::Collider* sensorCollider) const;
    void SetIgnorable(const std::vector<engine::Collider*>& colliders);

protected:
    bool Ignored(const engine::Collider* c) const;
    bool effectIsActive_ = false;
    std::vector<engine::Weak<engine::Collider>> ignoreColliders_;
};

class EffectGrowingArea : public EffectArea {
public:
    bool DebugLog_EGArea = false;
    float MinRadius = 1.f;
    float MaxRadius = 1.f;
    float GrowPerSecond = 0.f;
    bool StartFromMin = true;
    float defaultRadius = 1.f;
    float currRadius = 1.f;

    void Awake() override;
    void FixedUpdate() override;
    void Activate() override;
    void SetAreaRadius(float radius);
};

class DamageOverTimeArea : public EffectGrowingArea {
public:
    bool DebugLog_DoTArea = false;
    float TicPeriod = 1.f;
    float DamagePerTic = 100.f;
    Character::DamageType DamageType = Character::DamageType::Energy;
    std::vector<engine::Weak<Character::HitEntity>> affectedHitEntities;
    double lastTicTime = -1e9;

    void FixedUpdate() override;
    void Activate() override;
    void Deactivate() override;
    void StartEffect() override {}
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void SetIgnorable(const std::vector<Character::HitEntity*>& entities);
    // One tick now: every listed entity that is still active takes the damage; the dead leave.
    void Tick();

private:
    void AddEntity(Character::HitEntity* e);
    void RemoveEntity(Character::HitEntity* e);
    std::vector<engine::Weak<Character::HitEntity>> ignoreHitEntities_;
};

}  // namespace Game::Effects
