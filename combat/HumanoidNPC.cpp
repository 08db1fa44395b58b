/*
 * Links a humanoid body to whichever controller is current, for two calls from animation: the
 * smash event and the limb placement pass. Each handler casts the current controller to the kind
 * it needs and does nothing when another kind is driving, so both may be called at any time. The
 * controller holds the targets and the switch for limb placement; this class only passes them on
 * to the animator.
 */
#include "combat/HumanoidNPC.h"

#include "combat/BaseStatusNPC.h"
#include "combat/PedestrianHumanoidController.h"
#include "combat/SmartHumanoidAnimationController.h"
#include "combat/SmartHumanoidController.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Operations.h"

namespace Game::Enemy {

void HumanoidNPC::Awake() {
    // The smash clip's event reaches the body wherever one is built.
    static const bool registered = [] {
        // A static initialiser runs once, however many bodies wake.
        engine::Operations::Register<HumanoidNPC>("Smash", &HumanoidNPC::Smash);
        return true;
    }();
    (void)registered;
    BaseNPC::Awake();
}

void HumanoidNPC::Smash() {
    auto* smart = dynamic_cast<SmartHumanoidController*>(CurrentController());
    if (!smart || !smart->AnimationController) return;
    smart->AnimationController->Smash(StatusNpc.Get(), {&gameObject()});
}

void HumanoidNPC::OnAnimatorIK(int) {
    auto* walker = dynamic_cast<PedestrianHumanoidController*>(CurrentController());
    auto* animator = GetComponent<engine::Animator>();
    if (!walker || !animator) return;
    using G = engine::AvatarIKGoal;
    if (!walker->isIK) {
        for (G g : {G::LeftFoot, G::RightFoot}) {
            // Puts feet pinned earlier back under the clip's control.
            animator->SetIKPositionWeight(g, 0.f);
            animator->SetIKRotationWeight(g, 0.f);
        }
        return;
    }
    // A goal without a target keeps the weights it has; a null rotation means the target's own is
    // used.
    auto pin = [&](G goal, const engine::GameObject* target, const engine::Quat* rotation) {
        if (!target) return;
        animator->SetIKPositionWeight(goal, 1.f);
        animator->SetIKRotationWeight(goal, 1.f);
        animator->SetIKPosition(goal, target->transform().Position());
        animator->SetIKRotation(goal, rotation ? *rotation : target->transform().Rotation());
    };
    // The left grip decides for both hands, though a missing right one is still skipped.
    if (walker->leftHand) {
        pin(G::LeftHand, walker->leftHand.Get(), nullptr);
        pin(G::RightHand, walker->rightHand.Get(), nullptr);
    }
    const engine::GameObject* footRotation = walker->footRotation.Get();
    // Both feet share one rotation, the body's own when the ride gives none.
    const engine::Quat feet = footRotation ? footRotation->transform().Rotation() : transform().Rotation();
    pin(G::LeftFoot, walker->leftFoot.Get(), &feet);
    pin(G::RightFoot, walker->rightFoot.Get(), &feet);
}

}  // namespace Game::Enemy
