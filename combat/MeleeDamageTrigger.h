#pragma once
// The damage trigger of a melee attack animation (on the weapon or the fist): while switched on
// it hurts every enemy it touches, each at most once per activation.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class Collider;
}
namespace Game::Character {
class HitEntity;
}

namespace Game::Weapons {

class MeleeWeapon;

class MeleeDamageTrigger : public engine::Behaviour {
public:
    bool DebugLog = false;
    engine::Weak<engine::Collider> DamageTrigger;
    float Damage = 0.f;
    engine::Weak<Character::HitEntity> owner;
    engine::Weak<MeleeWeapon> parentWeapon;
    std::vector<engine::Weak<Character::HitEntity>> hitedObjectsList;

    void Init(MeleeWeapon* weapon);
    // Enabling forgets the entities struck before.
    void SetAttackStatus(bool status);
    bool AttackStatus() const;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override { OnTriggerEnter(other); }
};

}  // namespace Game::Weapons
