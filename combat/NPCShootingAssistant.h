#pragma once
// Animation-state hooks of a fighting character's attacks. The shooting state fires the recorded
// request once per loop, one loop lasting one cooldown of the weapon ("ShootSpeed"); the melee
// states strike once per entry with the state read from the integer "Melee". Both reach the
// weapon controller of the behaviour the animated body holds at that moment.
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/scene/Object.h"

namespace Game::Enemy {

class SmartHumanoidWeaponController;

// The weapon controller of the character whose animator runs the state, or none.
SmartHumanoidWeaponController* FindNpcWeaponController(engine::Animator& animator);

class NPCShootingAssistant : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

    engine::Weak<SmartHumanoidWeaponController> weaponController;
    bool shooted = false;
};

class NPCMeleeHitAssistant : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

    engine::Weak<SmartHumanoidWeaponController> weaponController;
    int meleeAttackState = 0;
    bool hitted = false;
};

}  // namespace Game::Enemy
