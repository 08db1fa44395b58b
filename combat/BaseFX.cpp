/*
 * Runs timed effects and buffs on the engine's clock. A start computes timeToStop, the physics
 * step compares it with the current time, and StopEffect ends the run and puts timeToStop back to
 * 0, the mark for not running. A buff starts and stops its visual together with itself, while
 * AreaVFX keeps its particle systems scaled to a radius.
 */
#include "combat/BaseFX.h"

#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace Game::Effects {

namespace {
// The end of a run started now: from the current end when stacking onto a running one.
double NewStop(double timeToStop, bool stackable, float duration) {
    const double now = engine::Time::Now();
    // With a duration of 5, a start at 10 ends at 15; a second start at 12 moves the end to 20
    // when stackable, else to 17.
    double from = timeToStop == 0 ? now : timeToStop;
    if (!stackable) from = now;
    return from + duration;
}
}  // namespace

void BaseFX::StartEffect() {
    effectIsActive_ = true;
    activationTime = engine::Time::Now();
    timeToStop = NewStop(timeToStop, StackableDuration, EffectDuration);
}

void BaseFX::StopEffect() {
    effectIsActive_ = false;
    timeToStop = 0;
}

void BaseFX::AutoStop() {
    // An EffectDuration of 0 means no timed end: the effect runs until StopEffect is called. That
    // call is virtual, so derived classes also hide their objects here.
    if (effectIsActive_ && EffectDuration != 0.f && timeToStop != 0 && engine::Time::Now() >= timeToStop) StopEffect();
}

void BaseFX::FixedUpdate() { AutoStop(); }

void BaseGameObjectsVFX::ActivateFX() {
    for (auto& w : GameObjects)
        if (engine::GameObject* go = w.Get()) go->SetActive(true);
}

void BaseGameObjectsVFX::DeactivateFX() {
    for (auto& w : GameObjects)
        if (engine::GameObject* go = w.Get()) go->SetActive(false);
}

void BaseGameObjectsVFX::StartEffect() {
    ActivateFX();
    BaseFX::StartEffect();
}

void BaseGameObjectsVFX::StopEffect() {
    DeactivateFX();
    BaseFX::StopEffect();
}

void AreaVFX::Start() {
    if (engine::SphereCollider* s = SampleCollider.Get()) defaultRadius = s->Radius();
    currRadius = defaultRadius;
    particleSystems_.clear();
    for (auto& w : GameObjects)
        if (engine::GameObject* go = w.Get())
            for (auto* p : go->GetComponentsInChildren<engine::ParticleSystem>(true)) particleSystems_.emplace_back(p);
    SetAreaRadius(currRadius);
}

void AreaVFX::SetAreaRadius(float radius) {
    currRadius = radius;
    // A multiplier of 0 leaves its axis at scale 1: (2, 0, 2) with radius 3 gives (6, 1, 6).
    auto axis = [&](float m) { return m == 0.f ? 1.f : m * radius; };
    const engine::Vec3 scale{axis(ScaleMultiplier.x), axis(ScaleMultiplier.y), axis(ScaleMultiplier.z)};
    for (auto& w : particleSystems_)
        if (engine::ParticleSystem* p = w.Get()) p->transform().SetLocalScale(scale);
}

void AreaVFX::FixedUpdate() {
    AutoStop();
    if (engine::SphereCollider* s = SampleCollider.Get()) {
        if (s->Radius() != currRadius) SetAreaRadius(s->Radius());
    } else if (GrowPerSecond != 0.f && currRadius >= MinRadius && currRadius <= MaxRadius) {
        // Growth ends once the radius has left [MinRadius, MaxRadius], so the final value can lie
        // up to one step past the bound.
        SetAreaRadius(currRadius + GrowPerSecond * static_cast<float>(engine::Time::DeltaTime()));
    }
}

void AreaVFX::StopParticleSystems() {
    for (auto& w : particleSystems_)
        if (engine::ParticleSystem* p = w.Get()) p->Stop();
}

void AreaVFX::StopAndClearParticleSystems() {
    for (auto& w : particleSystems_)
        if (engine::ParticleSystem* p = w.Get()) p->Stop(true);
}

void BaseBuff::Start() {
    // Copied once so that buff and visual run equally long; later changes to the buff's duration
    // do not reach the visual.
    if (BaseFX* fx = VFX.Get()) {
        fx->EffectDuration = EffectDuration;
        fx->StackableDuration = StackableDuration;
    }
}

void BaseBuff::StartEffect() {
    // At MaxStacks no stack is added, but the running time below is still renewed.
    if (currStacks < MaxStacks) {
        ++currStacks;
        AddStackEffect();
    }
    effectIsActive_ = true;
    activationTime = engine::Time::Now();
    timeToStop = NewStop(timeToStop, StackableDuration, EffectDuration);
    if (BaseFX* fx = VFX.Get()) fx->StartEffect();
}

void BaseBuff::StopEffect() {
    // Zeroed first, so an override of ClearStacksEffects already sees no stacks.
    currStacks = 0;
    ClearStacksEffects();
    effectIsActive_ = false;
    timeToStop = 0;
    if (BaseFX* fx = VFX.Get()) fx->StopEffect();
}

void BaseBuff::FixedUpdate() {
    if (effectIsActive_ && EffectDuration != 0.f && timeToStop != 0 && engine::Time::Now() >= timeToStop) StopEffect();
}

}  // namespace Game::Effects
