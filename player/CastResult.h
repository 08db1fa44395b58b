#pragma once
// What a shot ray found: nothing, something that is not an enemy, or a living enemy of the shooter.
#include "engine/math/Types.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

namespace Game::Character {

class HitEntity;

enum class TargetType : int { Enemy = 0, Default = 1, UseObject = 2, None = 3 };

struct CastResult {
    engine::Weak<engine::GameObject> TargetObject;
    engine::Vec3 HitPosition{0.f};
    Character::TargetType TargetType = Character::TargetType::None;
    engine::Weak<Character::HitEntity> HitEntity;
    engine::Vec3 HitVector{0.f};
    float RayLength = 0.f;
};

}  // namespace Game::Character
