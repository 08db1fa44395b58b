#pragma once
// Base of the hit effects that any code fires at a point.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"

namespace Game::Character::Extras {

class BaseHitEffect : public engine::Behaviour {
public:
    virtual void Emit(const engine::Vec3& position);
};

}  // namespace Game::Character::Extras
