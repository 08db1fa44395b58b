#include "combat/BaseHitEffect.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Game::Character::Extras {

void BaseHitEffect::Emit(const engine::Vec3& position) {
    transform().SetPosition(position);
    for (auto* system : gameObject().GetComponentsInChildren<engine::ParticleSystem>()) system->Play();
}

}  // namespace Game::Character::Extras
