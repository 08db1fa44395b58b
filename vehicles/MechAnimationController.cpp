/*
 * Turns stick and button input into animator parameters, and the motion of the clips into rotation
 * and velocity of the mech's body. Awake finds the animator and the mech and hashes the parameter
 * names that the other methods use. Move feeds the animator during a ride, and OnAnimatorMove
 * carries the result to the rigidbody. StandUp, Down and Park switch the animator on or off around
 * a ride and share one delayed call, DisableAnimator.
 */
#include "vehicles/MechAnimationController.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "camera/CameraManager.h"
#include "vehicles/DrivableMech.h"
#include "vehicles/MechGunController.h"

#include <cmath>

namespace Game::Mech {

void MechAnimationController::Awake() {
    animator = GetComponent<engine::Animator>();
    if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
    drivableMech = GetComponent<DrivableMech>();
    if (!drivableMech) drivableMech = GetComponentInParent<DrivableMech>();
    using engine::Animator;
    forward_ = Animator::StringToHash("Forward");
    turn_ = Animator::StringToHash("Turn");
    up_ = Animator::StringToHash("Up");
    down_ = Animator::StringToHash("Down");
    right90_ = Animator::StringToHash("Right90");
    left90_ = Animator::StringToHash("Left90");
    turn180_ = Animator::StringToHash("Turn180");
    makeShootHash_ = Animator::StringToHash("MakeShoot");
}

void MechAnimationController::Move(const MechInputs& inputs) {
    engine::Animator* a = animator.Get();
    if (!a) return;
    a->SetFloat(forward_, inputs.move.y);
    a->SetFloat(turn_, inputs.move.x);
    // A spider takes only the two stick values: the one-shot turns and the shooting flag below are
    // skipped.
    if (isSpider) return;
    makeShoot = false;
    bool fired = false;
    // One turn at most is triggered per call, right before left before the half turn. A stick held
    // at -1 triggers once; letting it return to -0.5 with both buttons up arms the next turn.
    if (buttonsAvailableForUse) {
        if (inputs.right90) {
            a->SetTrigger(right90_);
            fired = true;
        } else if (inputs.left90) {
            a->SetTrigger(left90_);
            fired = true;
        } else if (inputs.move.y <= turnBackInputValue) {
            a->SetTrigger(turn180_);
            fired = true;
        }
    }
    if (fired)
        buttonsAvailableForUse = false;
    else if (!inputs.right90 && !inputs.left90 && inputs.move.y >= turnBackInputValue)
        buttonsAvailableForUse = true;
    // Sideways input is limited both ways but forward input only from above, so a stick at (0.05,
    // -0.5) passes and one at (0, 0.2) does not.
    if (std::fabs(inputs.move.x) < 0.1f && inputs.move.y < 0.1f && inputs.fire) {
        DrivableMech* mech = drivableMech.Get();
        MechGunController* gun = mech ? mech->GunController() : nullptr;
        engine::Camera* cam = Game::Character::CameraManager::ViewCameraOrMain();
        if (gun && cam && gun->DirectionPermittedForShooting(cam->transform().Forward())) makeShoot = true;
    }
    a->SetBool(makeShootHash_, makeShoot);
}

void MechAnimationController::StandUp() {
    ResetMechPosition();
    // A switch-off still pending from Down or Park would otherwise freeze the mech during the new
    // ride: boarding 1 second after Down would leave 1.8 seconds until it struck.
    CancelInvoke("DisableAnimator");
    if (engine::Animator* a = animator.Get()) {
        a->SetEnabled(true);
        // A trigger stays set until a transition uses it, so the opposite one is cleared first.
        a->ResetTrigger(down_);
        a->SetTrigger(up_);
    }
}

void MechAnimationController::Down() {
    if (engine::Animator* a = animator.Get()) {
        a->ResetTrigger(up_);
        a->SetTrigger(down_);
    }
    Invoke("DisableAnimator", DisableAnimatorDelay, [this] { DisableAnimator(); });
}

void MechAnimationController::Park() {
    engine::Animator* a = animator.Get();
    if (!a) return;
    // The animator has to run for a moment to take up its pose, hence the delayed switch-off
    // below.
    a->SetEnabled(true);
    a->Rebind();
    buttonsAvailableForUse = true;
    makeShoot = false;
    Invoke("DisableAnimator", ParkedPoseDelay, [this] { DisableAnimator(); });
}

void MechAnimationController::ResetMechPosition() {
    // Only the rotation is reset, to the identity with w first; the position stays as it is.
    if (DrivableMech* mech = drivableMech.Get()) mech->transform().SetRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
}

void MechAnimationController::DisableAnimator() {
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
}

void MechAnimationController::OnAnimatorMove() {
    engine::Animator* a = animator.Get();
    DrivableMech* mech = drivableMech.Get();
    engine::Rigidbody* body = mech ? mech->MainRigidbody() : nullptr;
    if (!a || !body) return;
    const float dt = float(engine::Time::DeltaTime());
    body->SetRotation(a->deltaRotation() * body->Rotation());
    // The rotation above is a plain step, but the velocity divides by the frame time, which may be
    // zero.
    if (dt <= 0.f) return;
    // The clips carry the body along the ground; the fall stays the body's own.
    const engine::Vec3 d = a->deltaPosition() / dt;
    // A clip step of 0.1 units in 0.02 seconds gives a speed of 5; the vertical speed is left to
    // gravity.
    body->SetVelocity(engine::Vec3(d.x, body->Velocity().y, d.z));
}

}  // namespace Game::Mech
