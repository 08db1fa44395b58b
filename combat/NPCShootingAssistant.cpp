/*
 * Turns animation-state callbacks into attacks. Entering a state looks up the weapon controller
 * and clears a flag; the updates that follow use that flag to decide when to pass an attack on.
 * Without a controller the animation plays and no attack is made.
 */
#include "combat/NPCShootingAssistant.h"

#include "combat/BaseNPC.h"
#include "combat/SmartHumanoidController.h"
#include "combat/SmartHumanoidWeaponController.h"
#include "combat/Weapon.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"

namespace Game::Enemy {

SmartHumanoidWeaponController* FindNpcWeaponController(engine::Animator& animator) {
    // The behaviour is pooled and changes with the fight: asked for at every entry.
    auto* npc = animator.gameObject().GetComponentInParent<BaseNPC>();
    // A behaviour of another kind fails the cast and gives null, just like a missing body.
    auto* smart = npc ? dynamic_cast<SmartHumanoidController*>(npc->CurrentController()) : nullptr;
    return smart ? smart->WeaponController.Get() : nullptr;
}

void NPCShootingAssistant::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    weaponController = FindNpcWeaponController(animator);
    // A delay of 0.5 gives a ShootSpeed of 2, so a one-second loop lasts half a second. A delay of
    // 0 would divide by zero, so the parameter is then left as it was.
    if (const SmartHumanoidWeaponController* c = weaponController.Get())
        if (const Game::Weapons::Weapon* w = c->CurrentWeapon(); w && w->AttackDelay > 0.f)
            animator.SetFloat("ShootSpeed", 1.f / w->AttackDelay);
    shooted = false;
}

void NPCShootingAssistant::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& state, int) {
    SmartHumanoidWeaponController* c = weaponController.Get();
    if (!c) return;
    // The fractional part is the place within the current loop: 2.25 gives 0.25.
    const float loop = state.normalizedTime - static_cast<float>(static_cast<int>(state.normalizedTime));
    if (!shooted) {
        c->AttackWithWeapon();
        shooted = true;
    }
    if (loop > 0.9f) shooted = false;
}

void NPCMeleeHitAssistant::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    weaponController = FindNpcWeaponController(animator);
    // Read once at entry, so the strike keeps this state even if the integer changes before the
    // first update.
    meleeAttackState = animator.GetInteger("Melee");
    hitted = false;
}

void NPCMeleeHitAssistant::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    SmartHumanoidWeaponController* c = weaponController.Get();
    if (hitted || !c) return;
    hitted = true;
    c->MeleeWeaponAttack(meleeAttackState);
}

}  // namespace Game::Enemy
