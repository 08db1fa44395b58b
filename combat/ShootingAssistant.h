#pragma once
// Animation-state hooks of the player's attacks. The shooting states fire the recorded request on
// entry and, once the state has passed 0.9 of its length, on every update (the weapon's cooldown
// sets the rate; "ShootSpeed" makes one loop last one cooldown). The melee states strike once per
// entry with the state read from the integer "Melee".
#include "engine/anim/StateMachineBehaviour.h"

namespace Game::Weapons {

class WeaponController;

class ShootingAssistant : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

    WeaponController* weaponController = nullptr;
    bool shooted = false;
};

class MeleeHitAssistant : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

    WeaponController* weaponController = nullptr;
    bool previousInteger = false;
    int meleeAttackState = 0;
};

// The controller of the animated character: on the animator's object or above it.
WeaponController* FindWeaponController(engine::Animator& animator);

}  // namespace Game::Weapons
