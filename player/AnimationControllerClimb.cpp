// Vaults onto low obstacles and climbing walls: the obstacle search on a jump press, the climb
// events, the wall sensors with capture, the lift over the top edge and the jump off the wall.
#include "combat/WeaponController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "player/AnimationController.h"
#include "player/ClimbingSensors.h"
#include "player/Human.h"
#include "player/Rope.h"

#include <cmath>

namespace Game::Character::CharacterController {

using engine::Vec3;
namespace m = engine::math;

namespace {
constexpr float kObstacleTurnSeconds = 0.3f;
constexpr float kLiftSeconds = 0.2f;
// The lock outlasts the lift by 1.8 s. While it holds, tweening blocks both a second lift and a
// new wall capture.
constexpr double kLiftLockSeconds = 2.0;
constexpr float kJumpOffTurnDegrees = 150.f;
}  // namespace

bool AnimationController::CanClimb() const {
    const bool state = animState == AnimState::Move || animState == AnimState::MoveAim ||
                       animState == AnimState::GetInOutVehicle;
    return input.jump && state && !ropeIsActive && AnimOnGround;
}

// Searches from the body's position along its forward axis. Low and medium obstacles start a
// vault, and the type picks both its speed and its animator trigger; any other type leaves
// animState as it was.
void AnimationController::CheckForObstacles() {
    if (!CanClimb() || !rbody) return;
    engine::Log::Info("{}", "Here it is to Climb");
    const Vec3 facing = rbody->Rotation() * Vec3{0.f, 0.f, 1.f};
    obstacle = ObstacleHelper::FindObstacle(rbody->Position(), facing, 3.f, MaxmaxHeightObstacle, ObstaclesLayerMask);
    if (obstacle.Type != ObstacleType::ObstacleLow && obstacle.Type != ObstacleType::ObstacleMedium) return;
    animState = AnimState::Obstacle;
    climbTrigger = true;
    startClimbEvent = false;
    obstacleVelocity = Vec3{0.f};
    const bool medium = obstacle.Type == ObstacleType::ObstacleMedium;
    climbVelocity = medium ? advancedSettings.climbVelocityMedium : advancedSettings.climbVelocityLow;
    climbTriggerHash = medium ? keys.ClimbMedium : keys.ClimbLow;
    Vec3 face = -obstacle.WallNormal;
    // Dropping the height keeps the body upright during the turn. A nearly vertical normal leaves
    // nothing to look along, so no turn is started.
    face.y = 0;
    if (m::SqrMagnitude(face) > 1e-6f) {
        obstacleTurnFrom = rbody->Rotation();
        obstacleTurnTo = m::LookRotation(m::Normalized(face));
        obstacleTurnLeft = kObstacleTurnSeconds;
    }
    ++climbs;
}

void AnimationController::StepClimbMotions() {
    const float dt = StepTime();
    if (obstacleTurnLeft > 0 && animState == AnimState::Obstacle) {
        obstacleTurnLeft = std::max(0.f, obstacleTurnLeft - dt);
        // t runs from 0 to 1 as the time left runs out: after 0.1 s, 0.2 s remain and t is 1 - 0.2
        // / 0.3, about 0.33.
        const float t = 1.f - obstacleTurnLeft / kObstacleTurnSeconds;
        rbody->SetRotation(m::Slerp(obstacleTurnFrom, obstacleTurnTo, t));
    }
    // A negative liftElapsed means no lift is running, and zero starts one. The clamp makes the
    // last step land exactly on liftTo before the value returns to -1.
    if (liftElapsed >= 0) {
        liftElapsed = std::min(kLiftSeconds, liftElapsed + dt);
        rbody->SetPosition(m::Lerp(liftFrom, liftTo, liftElapsed / kLiftSeconds));
        rbody->SetVelocity(Vec3{0.f});
        velocity = Vec3{0.f};
        if (liftElapsed >= kLiftSeconds) liftElapsed = -1;
    }
}

// The dot product with up is 0 for an upright wall and 1 or -1 for a floor or ceiling, so the
// absolute value treats slopes leaning either way alike. Expects a unit normal.
bool AnimationController::IsClimbAngle(const Vec3& normal) const {
    return std::fabs(m::Dot(normal, Vec3{0.f, 1.f, 0.f})) < climbDotParameter;
}

void AnimationController::WallClimbCheck() {
    if (AnimOnGround) SetHasWall(false);
    else CheckClimbSensors();
    if (animState != AnimState::WallClimb) return;
    // The sensors are read before this point, so a capture made in this pass is already seen here.
    // A zero WallNormal gives no direction to push in, so the jump waits until FaceWall has found
    // a climbable contact.
    if (input.jump && m::SqrMagnitude(WallNormal) > 0) {
        JumpOffTheWall();
        return;
    }
    if (AnimOnGround || !hasWall_) animState = AnimState::Move;
}

void AnimationController::CheckClimbSensors() {
    ClimbingSensors* sensors = climbingSensors.Get();
    if (!sensors) return;
    const ClimbingSensors::Result r = sensors->CheckWall();
    SetHasWall(r.wall);
    // Jump held while rising along a wall returns early, before the lift and the capture, so the
    // body keeps moving until the button is released or the rise ends.
    const bool risingWithJump = input.jump && hasWall_ && rbody->Velocity().y > 0;
    if (risingWithJump) {
        // Once per pass: arming the fists again every step would restart them.
        if (!fistsForWall)
            if (Human* h = human.Get())
                if (Weapons::WeaponController* w = h->GetWeaponController()) w->ActivateFists();
        fistsForWall = true;
        return;
    }
    fistsForWall = false;
    if (r.onTop && animState == AnimState::WallClimb && !tweening) {
        engine::Log::Info("{}", "Start Climb on roop");
        tweening = true;
        Invoke("TweeningFalseDelay", kLiftLockSeconds, [this] { tweening = false; });
        // The offset is in body space and is turned by the body's rotation below. With this
        // fallback the lift goes 1.6 up and 0.2 + 0.667 = 0.867 forward, which carries the body
        // over the edge and not just up to it.
        Vec3 local{0.f, 1.6f, 0.2f};
        if (engine::GameObject* top = sensors->TopPoint.Get()) local = top->transform().LocalPosition();
        local.z += 0.667f;
        liftFrom = rbody->Position();
        liftTo = liftFrom + rbody->Rotation() * local;
        liftElapsed = 0;
        return;
    }
    if (hasWall_ && !AnimOnGround && !tweening && !input.jump) {
        // A capture ends a rope flight: the rope no longer blocks shooting, jumps and snapping.
        if (ropeIsActive) {
            ropeIsActive = false;
            ropeState = RopeShootState::Default;
            if (RopeNamespace::Rope* line = rope.Get()) line->Disable();
        }
        // This branch runs again on each pass while the body hangs on the wall, so a climb is
        // counted only on entering the state.
        if (animState != AnimState::WallClimb) ++climbs;
        animState = AnimState::WallClimb;
        SetUseGravity(false);
        strafeAmount = input.inputMove.x;
        forwardAmount = input.inputMove.y;
    }
}

void AnimationController::JumpOffTheWall() {
    animState = defAnimState;
    // The climb pressed the body into the wall; that press must not eat the push away from it.
    velocity = Vec3{0.f};
    rbody->SetVelocity(velocity);
    // Jump is likely to be released soon after the push. A wall still sensed then would meet the
    // capture conditions again and pull the body back.
    if (ClimbingSensors* s = climbingSensors.Get()) s->DisableSensorsForJumpOffTheWall();
    rbody->AddForce(WallNormal * JumpOffTheWallForce, engine::ForceMode::Impulse);
    TurnBody(kJumpOffTurnDegrees);
}

void AnimationController::OnCollisionStay(const engine::Collision& collision) {
    if (animState == AnimState::WallClimb) FaceWall(collision);
}

// Sums the climbable contact normals and turns the body to face against their average. Contacts of
// (0,0,1) and (1,0,0) give a normal of about (0.71,0,0.71), so the body looks into the corner
// between them.
void AnimationController::FaceWall(const engine::Collision& collision) {
    WallNormal = Vec3{0.f};
    reverseTurn = false;
    for (const auto& c : collision.contacts) {
        // Compares a contact with the sum of those before it, so this must come before the
        // addition. A dot product under 0.8 means the surfaces differ by more than about 37
        // degrees.
        if (!reverseTurn && m::SqrMagnitude(WallNormal) > 0 && m::Dot(c.normal, m::Normalized(WallNormal)) < 0.8f)
            reverseTurn = true;
        if (IsClimbAngle(c.normal)) WallNormal += c.normal;
    }
    if (m::SqrMagnitude(WallNormal) > 0 && hasWall_) {
        WallNormal = m::Normalized(WallNormal);
        Vec3 look = -WallNormal;
        look.y = 0;
        if (m::SqrMagnitude(look) > 1e-6f) rbody->SetRotation(m::LookRotation(m::Normalized(look)));
    }
}

}  // namespace Game::Character::CharacterController
