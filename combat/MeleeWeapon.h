#pragma once
// The fists and every hand-held melee weapon. A strike plays one of the weapon's attack
// animations; that animation's damage trigger is switched on for part of it, and every enemy it
// touches once raises the weapon's damage event.
#include "combat/AttackStates.h"
#include "combat/Weapon.h"
#include "engine/scene/Routine.h"

#include <vector>

namespace Game::Weapons {

class MeleeDamageTrigger;

class MeleeWeapon : public Weapon {
public:
    using MeleeAttackState = Character::CharacterController::MeleeAttackState;
    enum class MeleeWeaponType { Hand = 0, Knife = 1, DoubleHand = 2, BattleAxe = 3 };
    struct MeleeAnim {
        MeleeAttackState AnimationState = MeleeAttackState::Idle;
        engine::Weak<MeleeDamageTrigger> DamageTrigger;
        float AnimationLength = 1.f;
    };

    static constexpr float AlarmRange = 5.f;

    // Melee from the start, also while it hangs hidden and has not started yet.
    MeleeWeapon() { Archetype = WeaponArchetype::Melee; }

    MeleeWeaponType MeleeType = MeleeWeaponType::Hand;
    std::vector<MeleeAnim> MeleeAnimations;
    int animationRandom = 0;
    float fistPlayerAttackSpeed = 1.f;
    float meleeWeaponPlayerAttackSpeed = 1.f;
    float baseDelay = 0.f;
    std::vector<float> animationsLength;

    void Start() override;
    void Init() override;
    void DeInit() override;
    // Strikes come only through MeleeAttack.
    void Attack(Character::HitEntity*) override {}
    void Attack(Character::HitEntity*, const engine::Vec3&) override {}
    void Attack(Character::HitEntity*, Character::HitEntity*) override {}

    void InitUpgrades();
    void UpdateDelay(float attackSpeed);
    // Applies the player's attack-speed stat when it is above the one applied; never slower.
    void UpdateStats();
    MeleeAttackState GetMeleeAttackState();
    void MeleeAttack(int attackState);
    void SetDamage(float newDamage);

private:
    engine::Routine SwitchTrigger(MeleeDamageTrigger* trigger, float delay, bool status);
    bool upgradesInited_ = false;
    // Pending trigger switches of each animation, cancelled by a new strike of it.
    std::vector<std::vector<engine::RoutineId>> pending_;
};

}  // namespace Game::Weapons
