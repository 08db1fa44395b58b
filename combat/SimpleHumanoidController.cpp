/*
 * Drives a calm character's body toward a move point, or keeps it standing there. Each update
 * measures the flat distance, decides whether to walk, and hands the locomotion controller an
 * input when the rate limiter says one is due. Init subscribes to the body's hit event, and a hit
 * swaps this behaviour for the smart one; DeInit must undo that subscription.
 */
#include "combat/SimpleHumanoidController.h"

#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/DummyNPCSensor.h"
#include "combat/SmartHumanoidController.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "player/AnimationController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game::Enemy {

using Game::Character::HitEntity;
using Locomotion = Game::Character::CharacterController::AnimationController;

void SimpleHumanoidController::Awake() {
    if (!ObstacleSensor) ObstacleSensor = gameObject().GetComponentInChildren<DummyNPCSensor>(true);
}

bool SimpleHumanoidController::WayAheadFree() const {
    const DummyNPCSensor* sensor = ObstacleSensor.Get();
    return !sensor || sensor->CanMove();
}

void SimpleHumanoidController::Init(BaseNPC* controlledNPC) {
    BaseControllerNPC::Init(controlledNPC);
    // The body's own position as target makes the distance zero, so it stands until SetMovePoint
    // is called.
    movePoint_ = controlledNPC ? controlledNPC->transform().Position() : transform().Position();
    isMoving_ = false;
    locomotionRate_.Reset();
    if (DummyNPCSensor* sensor = ObstacleSensor.Get()) sensor->Reset();
    if (!controlledNPC) return;
    locomotion_ = controlledNPC->GetComponent<Locomotion>();
    status_ = controlledNPC->StatusNpc.Get();
    if (BaseStatusNPC* status = status_.Get())
        hitHandle_ = status->OnHitEvent.Add([this](HitEntity* disturber) { BecomeSmartOnHit(disturber); });
}

void SimpleHumanoidController::DeInit() {
    // Unsubscribe while status_ still refers to the body's status; the handler captures this
    // object and must not outlive its use.
    if (BaseStatusNPC* status = status_.Get()) status->OnHitEvent.Remove(hitHandle_);
    hitHandle_ = 0;
    status_.Reset();
    locomotion_.Reset();
    isMoving_ = false;
    if (Locomotion* locomotion = locomotion_.Get()) locomotion->RideSpeed = 0.f;
    BaseControllerNPC::DeInit();
}

void SimpleHumanoidController::Update() {
    Locomotion* locomotion = locomotion_.Get();
    BaseNPC* npc = CurrentControlledNpc.Get();
    if (!IsInited || !locomotion || !npc) return;
    const engine::Vec3 pos = npc->transform().Position();
    engine::Vec3 to{movePoint_.x - pos.x, 0.f, movePoint_.z - pos.z};
    const float distance = std::hypot(to.x, to.z);
    const bool wasMoving = isMoving_;
    // Height is ignored, and a distance equal to StoppingDistance already counts as arrived. A
    // blocked way also stops the walk, but the move point stays, so walking resumes once the way
    // is free.
    isMoving_ = distance > StoppingDistance && WayAheadFree();
    const bool changed = isMoving_ != wasMoving || movePoint_ != handedPoint_ || !locomotion->OnGround();
    if (!locomotionRate_.Due(locomotion->MainAnimator.Get(), pos, changed)) return;
    // Recorded only when an input goes out, so a new point keeps counting as a change until then.
    handedPoint_ = movePoint_;
    Locomotion::Input in;
    in.stepTime = locomotionRate_.StepTime();
    const engine::Vec3 eyes{0.f, 1.4f, 0.f};
    if (Riding()) {
        // The ride carries the body along its facing; the body turns itself toward the point.
        if (distance > 1e-4f)
            LerpLookToPoint(movePoint_, in.stepTime > 0.f ? in.stepTime : static_cast<float>(engine::Time::DeltaTime()));
        locomotion->RideSpeed = isMoving_ ? speed : 0.f;
        in.lookPos = pos + npc->transform().Forward() + eyes;
        locomotion->Move(in);
        return;
    }
    if (isMoving_) {
        // Moving implies a distance above StoppingDistance, so with a non-negative setting the
        // divisor is positive. An offset of (3, 0, 4) becomes (0.6, 0, 0.8), and WalkInput 0.6
        // scales it to (0.36, 0, 0.48).
        to /= distance;
        in.camMove = to * WalkInput;
        in.inputMove = {0.f, WalkInput, 0.f};
        in.lookPos = pos + to + eyes;
    } else {
        in.lookPos = pos + npc->transform().Forward() + eyes;
    }
    in.smoothAimRotation = true;
    locomotion->Move(in);
}

void SimpleHumanoidController::LerpLookToPoint(const engine::Vec3& point, float dt) {
    BaseNPC* npc = CurrentControlledNpc.Get();
    Locomotion* locomotion = locomotion_.Get();
    engine::Rigidbody* body = npc && locomotion ? locomotion->Body() : nullptr;
    if (!body) return;
    engine::Vec3 d = point - npc->transform().Position();
    d.y = 0.f;
    // A point straight above or below the body gives no flat direction, and normalizing a zero
    // vector would fail.
    if (glm::length(d) < 1e-4f) return;
    d = glm::normalize(d);
    engine::Vec3 f = npc->transform().Forward();
    f.y = 0.f;
    if (glm::length(f) < 1e-4f) return;
    f = glm::normalize(f);
    // Maps the angle to 0 when facing the point, 0.5 at a right angle and 1 when facing away.
    const float misalignment = 0.5f - 0.5f * glm::dot(d, f);
    if (misalignment <= std::numeric_limits<float>::min()) return;
    // Dividing by the misalignment makes the blend larger as the facing closes in. With
    // RotateSpeed 1 and dt 0.02, t is 0.04 at a right angle and 0.08 at 60 degrees; the cap at 1
    // prevents overshoot.
    const float t = std::min(1.f, RotateSpeed * dt / misalignment);
    const engine::Vec3 facing = engine::math::Slerp(f, d, t);
    body->SetRotation(engine::math::LookRotation(facing));
}

// The attacker becomes a personal target only if the switch really yields a smart controller;
// otherwise the cast gives null and nothing more happens here.
void SimpleHumanoidController::BecomeSmartOnHit(HitEntity* disturber) {
    BaseNPC* npc = CurrentControlledNpc.Get();
    if (!npc) return;
    // The switch tears this behaviour down: nothing of it may be touched afterwards.
    if (auto* smart = dynamic_cast<SmartHumanoidController*>(npc->ChangeController(BaseNPC::NPCControllerType::Smart))) {
        smart->InitBackToDummyLogic();
        smart->AddPersonalTarget(disturber);
    }
}

}  // namespace Game::Enemy
