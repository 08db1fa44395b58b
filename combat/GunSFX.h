#pragma once
// A shot effect: a group of particle systems played at a muzzle, facing the shot.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"

namespace Game::Weapons {

class GunSFX : public engine::Behaviour {
public:
    void Emit(const engine::Vec3& position, const engine::Vec3& direction);
};

}  // namespace Game::Weapons
