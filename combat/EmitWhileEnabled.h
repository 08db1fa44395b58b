#pragma once
// Plays its particle system while enabled: pooled effects start again each time they are taken.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class ParticleSystem;
}

namespace Game::Particles {

class EmitWhileEnabled : public engine::Behaviour {
public:
    engine::Weak<engine::ParticleSystem> emitter;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Game::Particles
