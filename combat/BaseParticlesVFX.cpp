/*
 * Ties a set of particle systems to the start and stop of a timed effect: the base class runs its
 * own step first, then the systems are played or stopped.
 */
#include "combat/BaseParticlesVFX.h"

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Game::Effects {

void BaseParticlesVFX::StartEffect() {
    BaseFX::StartEffect();
    ActivateFX();
}

void BaseParticlesVFX::StopEffect() {
    BaseFX::StopEffect();
    DeactivateFX();
}

void BaseParticlesVFX::ActivateFX() {
    if (DebugLog_BaseParticlesVFX) engine::Log::Info("{} particles on", gameObject().Name());
    // The links are weak, so a system that has been destroyed is skipped.
    for (auto& w : ParticleEffects)
        if (engine::ParticleSystem* p = w.Get()) p->Play();
}

void BaseParticlesVFX::DeactivateFX() {
    if (DebugLog_BaseParticlesVFX) engine::Log::Info("{} particles off", gameObject().Name());
    for (auto& w : ParticleEffects)
        if (engine::ParticleSystem* p = w.Get()) p->Stop();
}

}  // namespace Game::Effects
