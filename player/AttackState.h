#pragma once
// A body's aim and attack intent for the current physics step, rebuilt by the body every step
// from its current weapon and read by the locomotion controller and the weapons. The numbers of
// the enumerations are the animation parameters' values.
namespace Game::Character {

enum class MeleeAttackState : int {
    None = -2,
    Idle = -1,
    PunchLeft1 = 0,
    PunchLeft2 = 1,
    PunchLeft3 = 2,
    PunchRight1 = 3,
    PunchRight2 = 4,
    PunchRight3 = 5,
    PunchRight4 = 6,
    StabRight1 = 20,
    StabRight2 = 21,
    StabRight3 = 22,
    DoubleArmHit1 = 30,
    DoubleArmHit2 = 31,
    DoubleArmHit3 = 32,
    BattleAxeHit1 = 40,
    BattleAxeHit2 = 41,
    LowKickLeft1 = 100,
    LowKickRight1 = 101,
    HighKickLeft1 = 102,
    HighKickRight1 = 103,
    HighKickRight2 = 104,
    HighKick360Right1 = 105,
    GroundSmash = 125,
};

enum class RangedAttackState : int { None = -1, Idle = 0, Shoot = 1, Recharge = 2, ShootInFriendly = 3 };

// Kinds of ranged weapon; the weapons define their own beyond None.
enum class RangedWeaponType : int { None = -1 };

enum class MeleeWeaponType : int { Hand = 0, Knife = 1, DoubleHand = 2, BattleAxe = 3 };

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
