/*
 * Moves the effect to the muzzle, turns it along the shot unless the direction is too short to
 * normalize, and plays its particle systems, inactive children included.
 */
#include "combat/GunSFX.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace Game::Weapons {

void GunSFX::Emit(const engine::Vec3& position, const engine::Vec3& direction) {
    transform().SetPosition(position);
    if (glm::length(direction) > 1e-6f) transform().SetForward(glm::normalize(direction));
    for (auto* system : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) system->Play();
}

}  // namespace Game::Weapons
