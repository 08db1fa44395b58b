#pragma once
// Timed visual effects and timed buffs with stacks: the base of the area visuals and of the kill
// combo's effects. A stackable one started again while it runs lasts one more duration from its
// current end; a non-stackable one restarts its duration.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class ParticleSystem;
class SphereCollider;
}  // namespace engine

namespace Game::Effects {

class BaseFX : public engine::Behaviour {
public:
    bool DebugLog = false;
    float EffectDuration = 5.f;
    bool StackableDuration = false;
    double activationTime = 0;
    double timeToStop = 0;
    int currStacks = 0;

    bool IsActive() const { return effectIsActive_; }
    void FixedUpdate() override;
    virtual void StartEffect();
    virtual void StopEffect();
    virtual void ActivateFX() {}
    virtual void DeactivateFX() {}

protected:
    // The timed stop of the physics step.
    void AutoStop();
    bool effectIsActive_ = false;
};

// Shows its objects while the effect runs.
class BaseGameObjectsVFX : public BaseFX {
public:
    std::vector<engine::Weak<engine::GameObject>> GameObjects;
    void StartEffect() override;
    void StopEffect() override;
    void ActivateFX() override;
    void DeactivateFX() override;
};

// Scales the particle systems of its objects with a radius that follows a sphere or grows.
class AreaVFX : public BaseFX {
public:
    std::vector<engine::Weak<engine::GameObject>> GameObjects;
    engine::Vec3 ScaleMultiplier{1.f};
    engine::Weak<engine::SphereCollider> SampleCollider;
    float MinRadius = 1.f, MaxRadius = 1.f, GrowPerSecond = 0.f;
    bool StartFromMin = true;
    float defaultRadius = 1.f;
    float currRadius = 1.f;

    void Start() override;
    void FixedUpdate() override;
    void ActivateFX() override { SetAreaRadius(defaultRadius); }
    void DeactivateFX() override { StopParticleSystems(); }
    void SetAreaRadius(float radius);
    void StopParticleSystems();
    void StopAndClearParticleSystems();

private:
    std::vector<engine::Weak<engine::ParticleSystem>> particleSystems_;
};

class BaseBuff : public engine::Behaviour {
public:
    bool DebugLog = false;
    int MaxStacks = 1;
    float EffectDuration = 5.f;
    bool StackableDuration = false;
    engine::Weak<BaseFX> VFX;
    double activationTime = 0;
    double timeToStop = 0;
    int currStacks = 0;

    bool IsActive() const { return effectIsActive_; }
    void Start() override;
    void FixedUpdate() override;
    virtual void StartEffect();
    virtual void StopEffect();
    virtual void AddStackEffect() {}
    virtual void ClearStacksEffects() {}

private:
    bool effectIsActive_ = false;
};

}  // namespace Game::Effects
