/*
 * Ties a particle system to the component's enabled state, using the one on its own object when
 * none is assigned and clearing leftover particles before each start.
 */
#include "combat/EmitWhileEnabled.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Game::Particles {

void EmitWhileEnabled::OnEnable() {
    if (!emitter) emitter = GetComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* p = emitter.Get()) {
        p->Clear();
        p->Play();
    }
}

void EmitWhileEnabled::OnDisable() {
    if (engine::ParticleSystem* p = emitter.Get()) p->Stop(true);
}

}  // namespace Game::Particles
