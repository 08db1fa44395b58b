#pragma once
// A body's aim and attack intent for the current physics step, rebuilt by the body every step
// from its current weapon and read by the locomotion controller and the weapons. The kinds are
// the weapons' own (their numbers are the animation parameters' values).
#include "combat/AttackStates.h"
#include "player/HitEntity.h"  // the weapons hold their owner by it
#include "combat/MeleeWeapon.h"

namespace Game::Character {

using CharacterController::MeleeAttackState;
using CharacterController::RangedAttackState;
using CharacterController::RangedWeaponType;
using MeleeWeaponType = Weapons::MeleeWeapon::MeleeWeaponType;

struct AttackState {
    ::Game::Character::MeleeAttackState MeleeAttackState = static_cast<::Game::Character::MeleeAttackState>(0);
    ::Game::Character::RangedAttackState RangedAttackState = static_cast<::Game::Character::RangedAttackState>(0);
    ::Game::Character::RangedWeaponType RangedWeaponType = static_cast<::Game::Character::RangedWeaponType>(0);
    ::Game::Character::MeleeWeaponType MeleeWeaponType = ::Game::Character::MeleeWeaponType::Hand;
    bool Aim = false;
    bool CanAttack = false;

    // Nothing to play, nothing to fire, no aim.
    void Clear() {
        MeleeAttackState = ::Game::Character::MeleeAttackState::None;
        RangedAttackState = ::Game::Character::RangedAttackState::None;
        RangedWeaponType = ::Game::Character::RangedWeaponType::None;
        MeleeWeaponType = ::Game::Character::MeleeWeaponType::Hand;
        Aim = false;
        CanAttack = false;
    }
};

}  // namespace Game::Character
