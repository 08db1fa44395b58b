/*
 * Turns animation states into weapon attacks: entering a state finds the controller and re-arms a
 * flag, and the following updates make the attack through that controller. The controller found is
 * kept for later entries, and without one the updates do nothing.
 */
#include "combat/ShootingAssistant.h"

#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "missions/GameManager.h"

namespace Game::Weapons {

WeaponController* FindWeaponController(engine::Animator& animator) {
    if (auto* c = animator.gameObject().GetComponentInParent<WeaponController>(true)) return c;
    return animator.gameObject().GetComponentInChildren<WeaponController>(true);
}

void ShootingAssistant::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (!weaponController) weaponController = FindWeaponController(animator);
    if (!weaponController) {
        engine::Log::Error("Can't find WeaponController");
        return;
    }
    // A zero delay would divide by zero, so it leaves the animator's speed as it was. A delay of
    // 0.5 gives a speed of 2.
    if (const Weapon* w = weaponController->CurrentWeapon(); w && w->AttackDelay > 0.f)
        animator.SetFloat("ShootSpeed", 1.f / w->AttackDelay);
    shooted = false;
}

void ShootingAssistant::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& state, int) {
    if (!weaponController) return;
    if (!shooted) {
        weaponController->AttackWithWeapon();
        shooted = true;
    }
    // Cleared after the attack check, so the next shot comes on the following update, not on this
    // one.
    if (state.normalizedTime > 0.9f) shooted = false;
}

void MeleeHitAssistant::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    previousInteger = false;
    // Read once at entry, so a later change of the integer does not alter this state's strike.
    meleeAttackState = animator.GetInteger("Melee");
    if (!weaponController) weaponController = FindWeaponController(animator);
    if (!weaponController && Game::Managers::GameManager::ShowDebugs) engine::Log::Info("Can't find WeaponController");
}

void MeleeHitAssistant::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    if (previousInteger || !weaponController) return;
    previousInteger = true;
    weaponController->MeleeWeaponAttack(meleeAttackState);
}

}  // namespace Game::Weapons
