/*
 * Extends the base particle activation with a burst: once the base has run, each one-shot system
 * that still exists emits one particle.
 */
#include "combat/BaseComboVFX.h"

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Game::Effects {

void BaseComboVFX::ActivateFX() {
    BaseParticlesVFX::ActivateFX();
    if (DebugLog_BaseComboVFX) engine::Log::Info("{} one-shot particles", gameObject().Name());
    for (auto& w : OneshotParticles)
        if (engine::ParticleSystem* p = w.Get()) p->Emit(1);
}

}  // namespace Game::Effects
