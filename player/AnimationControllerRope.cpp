// The rope of the locomotion controller: shot toward the crosshair, it flies the hero to a
// climbable wall, where the hero ends up clinging, or yanks a prop, a person or a vehicle toward
// the hero; a miss shoots a loose rope that vanishes. While a rope is in use the hero neither
// shoots, jumps nor throws powers, and gravity is off while it pulls the hero.
#include "camera/CameraManager.h"
#include "combat/BaseNPC.h"
#include "combat/HumanoidStatusNPC.h"
#include "combat/RagdollWakeUper.h"
#include "combat/SmartHumanoidController.h"
#include "combat/WeaponController.h"
#include "core/PseudoDynamicObject.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "hud/PointSoundManager.h"
#include "player/AbilityVehicleHit.h"
#include "player/AnimationController.h"
#include "player/CharacterPropsController.h"
#include "player/Human.h"
#include "player/Player.h"
#include "player/Rope.h"
#include "player/TargetManager.h"
#include "vehicles/DrivableVehicle.h"

#include <algorithm>
#include <cmath>

namespace Game::Character::CharacterController {

using engine::Vec3;
namespace m = engine::math;

namespace {
// Hits nearer to the hero than this are passed over, so a rope is not tied to something at arm's
// length.
constexpr float kSkipWithin = 1.f;
constexpr float kLevelOffBand = 0.5f;
// The flight counts as arrived when the distance left is less than this many physics steps would
// cover at the present speed.
constexpr float kArrivalSteps = 10.f;
constexpr float kRopeTakeOffSpeed = 10.f;
constexpr float kPersonPush = 6.f;
constexpr float kVehiclePush = 1.5f, kVehicleLift = 1.f;
// Limits the climb from a hit ragdoll part towards its hips.
constexpr int kHipsSearchDepth = 20;

// Walks up the parents from t itself, so the root counts as inside its own tree.
bool IsInside(const engine::Transform& t, const engine::Transform& root) {
    for (const engine::Transform* p = &t; p; p = p->Parent())
        if (p == &root) return true;
    return false;
}

// The pull's strength over the distance; far beyond its peak the curve turns negative, and a rope
// must never push what it pulls away from the hero.
float PullScale(float distance) { return std::max(0.f, AnimationController::ForceScale(distance)); }

void PlayRopeSound(const Vec3& at) {
    if (auto* sounds = GlobalComponent::PointSoundManager::Instance()) sounds->PlaySoundAtPoint(at, GlobalComponent::TypeOfSound::RopeShoot);
}
}  // namespace

// A positive RideSpeed is enough for any character; the props controller is a single shared
// instance, so it is asked for the player alone.
bool AnimationController::Skating() const {
    if (RideSpeed > 0.f) return true;
    return isPlayer && CharacterPropsController::instance && CharacterPropsController::instance->isSkating;
}

// A parabola over distance: 10 units give 8, the peak is 24 at 50 units, and it drops below zero
// under about 1 unit and beyond about 99. PullScale cuts the negative parts off.
float AnimationController::ForceScale(float d) { return d - 0.01f * d * d - 1.f; }

float AnimationController::RopeRayLength(const Vec3& direction, float maxXZDistance) {
    // Straight up or down the reach would be endless: the view's pitch is kept off the poles.
    const float s = m::Clamp(m::Dot(m::Normalized(direction), Vec3{0.f, 1.f, 0.f}), -0.999f, 0.999f);
    // Stretches the ray so that its horizontal part equals the given reach: with a reach of 30 and
    // a view 60 degrees up, cos is 0.5 and the ray is 60 long.
    return maxXZDistance / std::cos(std::asin(s));
}

// Points from the hero to the target. Standing on the target gives a zero vector instead of
// dividing by a zero length, so forces built on it vanish.
Vec3 AnimationController::TargetDirection() const {
    const Vec3 d = ropeTarget.point - rbody->Position();
    return m::SqrMagnitude(d) > 1e-12f ? m::Normalized(d) : Vec3{0.f};
}

float AnimationController::TargetDistance() const { return m::Distance(ropeTarget.point, rbody->Position()); }

// Blocks a new shot while the base layer still plays a drag or a miss. Without an animator there
// is nothing to wait for.
bool AnimationController::RopeAnimationsFinished() const {
    engine::Animator* a = MainAnimator.Get();
    if (!a) return true;
    const auto info = a->GetCurrentAnimatorStateInfo(BaseLayer);
    return !info.IsName("RopeDrag") && !info.IsName("Fail");
}

// Has to be called every physics step, as each call on a hidden object adds one step to
// activateTimer. For a single button, 0.5 seconds at a step of 0.02 takes about 25 calls.
void AnimationController::ActivateObjectWithDelay(engine::GameObject* obj, float delay) {
    if (!obj || obj->ActiveSelf()) return;
    if (activateTimer < delay) {
        activateTimer += static_cast<float>(engine::Time::FixedDeltaTime());
        return;
    }
    obj->SetActive(true);
    activateTimer = 0;
}

// Sprint is hidden while a rope is in use or the hero climbs. The rope buttons need enough
// stamina, no aimed movement and no riding; they come back after a delay but go at once.
void AnimationController::HideShowButtons() {
    if (engine::GameObject* sprint = SprintButton.Get())
        sprint->SetActive(!ropeIsActive && animState != AnimState::WallClimb);
    const Player* p = player.Get();
    const bool enoughStamina = p && p->stats.stamina.Current >= StaminaCost;
    if (enoughStamina && animState != AnimState::MoveAim && !Skating()) {
        for (auto& b : ShootRopeButtons) ActivateObjectWithDelay(b.Get(), 0.5f);
    } else {
        for (auto& b : ShootRopeButtons)
            if (engine::GameObject* go = b.Get()) go->SetActive(false);
        // Starts the wait over, so a brief return of the conditions does not add up with an
        // earlier one.
        activateTimer = 0;
    }
}

// Advances the rope by one stage per call. A shot fired here changes ropeState, and the new stage
// is first handled by the next call, so the delays in RopeFlyStart and Drag count from the shot.
void AnimationController::HandleRopeStage() {
    if (!ropeIsActive) ropeState = RopeShootState::Default;
    // Gives the camera back once the hero has landed or clings to a wall. Clearing
    // flyCameraEnabled makes this happen once per flight.
    if (flyCameraEnabled && (AnimOnGround || animState == AnimState::WallClimb)) {
        if (CameraManager* cm = CameraManager::Instance()) {
            cm->ResetCameraMode();
            if (hasWall_)
                if (auto* mode = cm->GetCurrentCameraMode()) mode->SetCameraConfigMode("WallClimb");
        }
        flyCameraEnabled = false;
    }
    HideShowButtons();
    const bool wanted = input.shootRope && engine::Time::Now() - cooldownStartTime > cooldownTime;
    if (wanted && !ropeIsActive) {
        // A climbing hero lets go of the wall first; ShootRope refuses to drag anything while the
        // state is still WallClimb.
        if (animState == AnimState::WallClimb) JumpOffTheWall();
        // Raised before the shot is known to succeed; ShootRope takes it back on a refusal or a
        // miss.
        ropeIsActive = true;
    }
    if (!wanted && !ropeIsActive) return;
    switch (ropeState) {
        case RopeShootState::FlyStarting: RopeFlyStart(); break;
        case RopeShootState::DragStarting: Drag(); break;
        case RopeShootState::Flying: RopeFlying(); break;
        case RopeShootState::Default:
            if (input.shootRope) ShootRope();
            else ropeIsActive = false;  // nothing was shot: the rope is not in use
            break;
    }
}

void AnimationController::RopeFlyReshoot() {
    // Both Begin stages return unless the state is Default, so without this a second rope in
    // mid-flight would be drawn but would not start its stage.
    ropeState = RopeShootState::Default;
    ShootRope();
}

// Sends a ray through the crosshair and starts a flight, a drag or a miss from what it meets.
// ropeIsActive stays raised on a hit and is cleared on a miss.
void AnimationController::ShootRope() {
    // A refusal here comes before the cooldown is started, so it costs neither time nor stamina.
    if (isLaser || isFlame || !RopeAnimationsFinished()) {
        ropeState = RopeShootState::Default;
        ropeIsActive = false;
        return;
    }
    const double now = engine::Time::Now();
    if (now - cooldownStartTime <= cooldownTime) return;
    // Started before the outcome is known, so a miss has to wait as long as a hit. Stamina is
    // charged in the Begin stages, so a miss costs none.
    cooldownStartTime = now;
    engine::Camera* cam = CameraManager::ViewCameraOrMain();
    if (!cam) {
        ropeIsActive = false;
        return;
    }
    const TargetManager* tm = TargetManager::Get();
    const engine::Ray ray =
        tm ? cam->ScreenPointToRay(tm->RopeAimPosition()) : cam->ViewportPointToRay(engine::Vec2{0.5f, 0.5f});
    const Vec3 dir = m::Normalized(ray.direction);
    const float length = RopeRayLength(dir, maxRopeXZDistance);
    // The blocking layers belong in the mask: without them the ray would pass through a blocker
    // and report what stands behind it.
    const uint32_t mask = WallsLayerMask | DragLayerMask | DoNotShootThroughThisLayerMask;
    const auto hits = engine::Physics::RaycastAll(ray.origin, dir, length, mask, engine::QueryTriggerInteraction::Ignore);
    Vec3 flat{dir.x, 0.f, dir.z};
    // The hero turns to the shot's heading even when the rope then misses.
    if (m::SqrMagnitude(flat) > 1e-6f) rbody->SetRotation(m::LookRotation(m::Normalized(flat)));
    ++ropeShots;
    RopeNamespace::Rope* line = rope.Get();
    // Hits are tried in the order returned. A blocker ends the search and leads to the miss below,
    // an unsuitable hit is passed over, and the first climbable wall or draggable object returns.
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        engine::GameObject& obj = hit.collider->gameObject();
        const int layer = obj.Layer();
        if (LayerInLayerMask(layer, DoNotShootThroughThisLayerMask)) break;
        // The ray starts at the camera, so the hero's own colliders can lie on it and must not
        // catch the rope.
        if (obj.CompareTag("Player") || IsInside(obj.transform(), transform()) ||
            m::Distance(hit.point, rbody->Position()) < kSkipWithin)
            continue;
        // A wall that is too flat or too steep to climb is not the end of it: the same hit is
        // still tested as something to drag.
        if (!isSuperFlying && LayerInLayerMask(layer, WallsLayerMask) && EnableClimbWalls && IsClimbAngle(hit.normal)) {
            ropeTarget = hit;
            // The flight aims at the shifted point, while the rope is drawn to the real hit point.
            ropeTarget.point -= targetOffset;
            ropeTargetObject = &obj;
            if (line) line->ShootTarget(hit.point, ropeExpandTime, ropeStraighteningTime);
            BeginRopeFlyStage();
            PlayRopeSound(rbody->Position());
            return;
        }
        if (LayerInLayerMask(layer, DragLayerMask) && animState != AnimState::WallClimb && !gliding) {
            PlayRopeSound(rbody->Position());
            ropeTarget = hit;
            ropeTargetObject = &obj;
            // Kept relative to the object, so the drawn rope can follow it as it moves. A hit at
            // (5, 1, 0) on an object at (4, 0, 0) gives (1, 1, 0).
            movingTargetOffset = hit.point - obj.transform().Position();
            if (line) line->ShootMovingTarget(&obj, movingTargetOffset, ropeExpandTime, ropeStraighteningTime);
            BeginDragStage();
            return;
        }
    }
    PlayRopeSound(rbody->Position());
    if (line) line->ShootFail(dir, length, ropeExpandTime, ropeStraighteningTime);
    // In an ordinary fall or jump the miss animation is left out.
    if (AnimOnGround || isSuperFlying)
        if (engine::Animator* a = MainAnimator.Get()) a->SetTrigger("RopeFail");
    ropeState = RopeShootState::Default;
    ropeIsActive = false;
}

// Prepares the flight; the pull itself waits for flyStartDelay in RopeFlyStart.
void AnimationController::BeginRopeFlyStage() {
    if (ropeState != RopeShootState::Default) return;
    SetUseGravity(false);
    if (Player* p = player.Get()) p->stats.stamina.SetAmount(-StaminaCost);
    ropeStartTime = engine::Time::Now();
    ropeState = RopeShootState::FlyStarting;
    if (engine::Animator* a = MainAnimator.Get()) a->SetTrigger("ShootRopeFly");
    // A hero on the ground hops first. AnimOnGround must be dropped as well, because RopeFlying
    // cancels the flight while it is set.
    if (AnimOnGround) {
        velocity.y = kRopeTakeOffSpeed;
        AnimOnGround = false;
        JumpEvent();
    }
}

// Unlike the flight this leaves gravity and the hero's velocity alone, as the target is what will
// move.
void AnimationController::BeginDragStage() {
    if (ropeState != RopeShootState::Default) return;
    if (Player* p = player.Get()) p->stats.stamina.SetAmount(-StaminaCost);
    ropeStartTime = engine::Time::Now();
    ropeState = RopeShootState::DragStarting;
    if (engine::Animator* a = MainAnimator.Get()) a->SetTrigger("ShootRopeDrag");
}

void AnimationController::RopeFlyStart() {
    if (engine::Time::Now() - ropeStartTime <= flyStartDelay) return;
    // The hero already touches a wall, so the flight is skipped and climbing starts at once. The
    // trigger is withdrawn so that the fly animation does not play later.
    if (hasWall_) {
        if (engine::Animator* a = MainAnimator.Get()) a->ResetTrigger("ShootRopeFly");
        // Counted before the state changes, so a hero already climbing adds nothing. RopeFlyFinish
        // keeps the same order.
        if (animState != AnimState::WallClimb) ++climbs;
        animState = AnimState::WallClimb;
        if (RopeNamespace::Rope* line = rope.Get()) line->Disable();
        ropeIsActive = false;
        ropeState = RopeShootState::Default;
        return;
    }
    // Clears both the body's velocity and the controller's own, so the take-off hop does not bend
    // the launch impulse away from the target.
    rbody->SetVelocity(Vec3{0.f});
    velocity = Vec3{0.f};
    if (CameraManager* cm = CameraManager::Instance()) cm->SetMode(Modes::Type::Fly, true);
    flyCameraEnabled = true;
    rbody->AddForce(TargetDirection() * ropeStartForce, engine::ForceMode::Impulse);
    ropeState = RopeShootState::Flying;
}

// One physics step of the flight: face the target, pull, then test for an end. Cancelling is
// tested before arrival, so touching a wall on the way ends in RopeFlyCancel.
void AnimationController::RopeFlying() {
    const Vec3 dir = TargetDirection();
    Vec3 flat{dir.x, 0.f, dir.z};
    if (m::SqrMagnitude(flat) > 1e-6f) rbody->SetRotation(m::LookRotation(m::Normalized(flat)));
    rbody->AddForce(dir * ropeForce);
    if (Human* h = human.Get())
        if (Weapons::WeaponController* w = h->GetWeaponController()) w->ActivateFists();
    const Vec3 v = rbody->Velocity();
    // Level with the target: the flight goes on along it, not above or below it.
    if (std::fabs(rbody->Position().y - ropeTarget.point.y) < kLevelOffBand && v.y != 0) velocity = Vec3{v.x, 0.f, v.z};
    if (AnimOnGround || hasWall_ || input.jump) {
        RopeFlyCancel();
        return;
    }
    // At a speed of 20 and a step of 0.02 the hero arrives within 4 units. The margin grows with
    // speed so that a fast flight does not jump past the point; at zero speed the test cannot
    // pass.
    if (TargetDistance() < m::Magnitude(v) * StepTime() * kArrivalSteps) {
        RopeFlyFinish();
        return;
    }
    if (input.shootRope && engine::Time::Now() - cooldownStartTime > cooldownTime) RopeFlyReshoot();
}

// Leaves the velocity as it is, so the hero keeps the momentum of the flight, and levels the body,
// which keeps its heading.
void AnimationController::RopeFlyCancel() {
    Vec3 f = rbody->Rotation() * Vec3{0.f, 0.f, 1.f};
    f.y = 0;
    if (m::SqrMagnitude(f) > 1e-6f) rbody->SetRotation(m::LookRotation(m::Normalized(f)));
    ropeState = RopeShootState::Default;
    ropeIsActive = false;
    if (RopeNamespace::Rope* line = rope.Get()) line->Disable();
}

void AnimationController::RopeFlyFinish() {
    velocity = Vec3{0.f};
    rbody->SetVelocity(Vec3{0.f});
    ropeState = RopeShootState::Default;
    if (animState != AnimState::WallClimb) ++climbs;
    animState = AnimState::WallClimb;
    ropeIsActive = false;
    // Sets the hero half a unit off the wall along its normal: a target at (0, 5, 10) with normal
    // (0, 0, -1) gives (0, 5, 9.5), facing +z into the wall.
    rbody->SetPosition(ropeTarget.point + ropeTarget.normal * 0.5f);
    Vec3 into = -ropeTarget.normal;
    into.y = 0;
    if (m::SqrMagnitude(into) > 1e-6f) rbody->SetRotation(m::LookRotation(m::Normalized(into)));
    if (RopeNamespace::Rope* line = rope.Get()) line->Disable();
}

// Throws a body toward the hero and upward. TargetDirection points away from the hero, hence the
// minus. At 10 units PullScale is 8, so a multiplier of 6 gives 48 toward the hero and 1.5 gives
// 12.
void AnimationController::Push(engine::Rigidbody* body, float directionMultiplier, float upMultiplier,
                               const Vec3& offset) {
    if (!body) return;
    // Old motion is wiped first, so the result depends on the distance and not on how the body was
    // moving.
    body->SetVelocity(Vec3{0.f});
    const Vec3 change = Vec3{0.f, 1.f, 0.f} * dragVerticalSpeedComponent * upMultiplier -
                        TargetDirection() * PullScale(TargetDistance()) * directionMultiplier;
    // VelocityChange ignores mass, so light and heavy bodies get the same speed. A non-zero offset
    // moves the point of attack and can add spin.
    body->AddForceAtPosition(change, body->Position() + offset, engine::ForceMode::VelocityChange);
}

void AnimationController::Drag() {
    if (engine::Time::Now() - ropeStartTime <= dragDelay) return;
    if (RopeNamespace::Rope* line = rope.Get()) line->Decrease();
    // The rope is released before the target is looked at, so every return below leaves the
    // controller ready for another shot.
    ropeIsActive = false;
    ropeState = RopeShootState::Default;
    engine::GameObject* obj = ropeTargetObject.Get();
    // The target may have been destroyed or switched off during dragDelay.
    if (!obj || !obj->ActiveInHierarchy()) return;
    // 1. A street prop wakes up and flies toward the hero.
    if (auto* prop = obj->GetComponent<PseudoDynamicObject>()) {
        prop->ReplaceOnDynamic(Vec3{0.f}, Vec3{0.f});
        if (engine::Rigidbody* rb = prop->Body()) {
            const Vec3 change = Vec3{0.f, 1.f, 0.f} * dragVerticalSpeedComponent -
                                TargetDirection() * PullScale(TargetDistance());
            // Applied at the stored hit point, so a prop caught off its centre also tumbles.
            // Direction and distance come from that point as well, not from where the object is
            // now.
            rb->AddForceAtPosition(change, ropeTarget.point, engine::ForceMode::VelocityChange);
        }
        return;
    }
    // 2. and 3. A person falls as a ragdoll (or, with none to swap in, is yanked bodily) and a
    // character turns on the hero.
    if (auto* person = obj->GetComponentInParent<Human>()) {
        person->ReplaceOnRagdoll(true, false);
        engine::Rigidbody* rb = nullptr;
        // Looked up after the swap above, since the pull belongs to the ragdoll's body and not to
        // the person it replaced.
        if (engine::GameObject* ragdoll = person->CurrentRagdoll()) rb = ragdoll->GetComponentInChildren<engine::Rigidbody>();
        Push(rb ? rb : person->MainRigidbody(), kPersonPush, kPersonPush, Vec3{0.f});
        return;
    }
    if (auto* status = obj->GetComponentInParent<Enemy::HumanoidStatusNPC>()) {
        // The dead and those that cannot become ragdolls are left alone, although the rope has
        // been spent.
        if (!status->Ragdollable || status->Dead) return;
        // The controller is switched and given the hero as target before the ragdoll takes over,
        // so the character already has its enemy when it gets up.
        if (Enemy::BaseNPC* npc = status->BaseNPC.Get())
            if (auto* smart = dynamic_cast<Enemy::SmartHumanoidController*>(
                    npc->ChangeController(Enemy::BaseNPC::NPCControllerType::Smart))) {
                smart->AddTarget(human.Get());
                smart->InitBackToDummyLogic();
            }
        status->ReplaceOnRagdoll(true, DamageType::Instant);
        engine::Rigidbody* hips = nullptr;
        if (engine::Transform* t = status->GetRagdollHips()) hips = t->gameObject().GetComponent<engine::Rigidbody>();
        Push(hips ? hips : status->GetComponent<engine::Rigidbody>(), kPersonPush, kPersonPush, Vec3{0.f});
        return;
    }
    // 4. A loose ragdoll part: the pull goes to the hips, which stay down.
    if (obj->Layer() == engine::PhysicsLayer::SmallDynamic)
        if (auto* own = obj->GetComponent<engine::Rigidbody>()) {
            // Starts at the hit part itself and climbs until a bone with one of the two known hip
            // names turns up. Running out of parents leaves t null, and the part's own body is
            // pulled instead.
            engine::Transform* t = &obj->transform();
            for (int i = 0; t && i <= kHipsSearchDepth; ++i, t = t->Parent()) {
                const std::string& name = t->gameObject().Name();
                if (name == "hips" || name == "mixamorig:Hips") break;
            }
            engine::Rigidbody* hips = t ? t->gameObject().GetComponent<engine::Rigidbody>() : nullptr;
            if (hips)
                if (auto* wake = hips->gameObject().GetComponentInChildren<Enemy::RagdollWakeUper>();
                    wake && wake->CurrentState != Enemy::RagdollState::Ragdolled)
                    wake->SetRagdollWakeUpStatus(false);
            engine::Rigidbody* body = hips ? hips : own;
            Push(body, kPersonPush, kPersonPush, body->Position() - own->Position());
            return;
        }
    // 5. A vehicle: brakes off or a rider thrown off, and the whole body yanked.
    if (auto* rb = obj->GetComponentInParent<engine::Rigidbody>()) {
        // A body without a vehicle component skips this and is still yanked.
        if (auto* vehicle = obj->GetComponentInParent<Vehicle::DrivableVehicle>()) KnockVehicle(*vehicle, human.Get());
        // The hit offset serves as the lever arm, so a vehicle caught at one end can swing round.
        // Its multipliers are well below a person's.
        Push(rb, kVehiclePush, kVehicleLift, movingTargetOffset);
    }
}

}  // namespace Game::Character::CharacterController
