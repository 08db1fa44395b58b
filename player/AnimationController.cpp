/*
 * Turns one input record per step into the motion and animation of a humanoid body. Move runs the
 * step: it settles the state, converts the wish into forward, strafe and turn amounts, checks the
 * ground, shapes a working copy of the velocity, feeds the animator and writes the velocity back.
 * The hooks share these fields between steps: FixedUpdate sets gravity and counts steps,
 * OnAnimatorMove drives the body by the clip's root motion, and OnAnimatorIK turns the look.
 * Initialization has to come first, since Move does nothing without an animator and a rigid body.
 */
#include "player/AnimationController.h"

#include "camera/CameraManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Operations.h"
#include "engine/scene/Time.h"
#include "player/Human.h"
#include "player/Player.h"
#include "player/CharacterPropsController.h"
#include "player/Rope.h"
#include "player/SurfaceSensor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace Game::Character::CharacterController {

using engine::Vec3;
namespace m = engine::math;

namespace {
constexpr float kRad2Deg = 57.29578f;
// A climb clip that never reaches its end event gives the body back after this long.
constexpr double kClimbWatchdogSeconds = 3.0;
// The contacts leave a standing body this far off its ground from step to step, far below what
// anyone sees.
constexpr float kSettledOnGround = 1e-4f;

// Slower than this a person on its feet stands: the clip moves it no visible bit.
constexpr float kStillSpeed = 0.05f;
// A turn this small is not made of a person at rest.
constexpr float kStillTurnDegrees = 0.05f;
// A wish this strong sends a person on its way (turning on the spot asks for far less): it is
// moving, and wakes at once, before its clip has it going.
constexpr float kWalkWish = 0.1f;

// Slower than a visible bit, and not sent on its way.
bool AtRest(const Vec3& velocity, const Vec3& wish) {
    // Height is left out of the speed, so vertical motion alone does not count as moving. A wish
    // of length 0.1 or more fails the second test even at zero speed.
    return m::SqrMagnitude(Vec3{velocity.x, 0.f, velocity.z}) < kStillSpeed * kStillSpeed &&
           m::SqrMagnitude(wish) < kWalkWish * kWalkWish;
}

// Whether a rotation turns by at most `degrees` (read off its axis part, which keeps its precision
// for small turns, where the real part is 1 to the last bit).
bool WithinTurn(const engine::Quat& q, float degrees) {
    // For a unit rotation the axis part has the length of the sine of half the angle, so the
    // squares compare directly: for 0.05 degrees the limit is the sine of 0.025 degrees, about
    // 0.00044. A rotation and its negation, which turn alike, give the same answer.
    const float half = std::sin(degrees * 0.5f / kRad2Deg);
    return q.x * q.x + q.y * q.y + q.z * q.z <= half * half;
}

// The yaw of a rotation, as a rotation about world up.
engine::Quat YawOnly(const engine::Quat& q) {
    Vec3 f = m::Forward(q);
    f.y = 0;
    // A body facing straight up or down has no horizontal direction to keep, so it gets the
    // identity instead of a look along a zero vector.
    if (m::SqrMagnitude(f) < 1e-8f) return engine::kIdentity;
    return m::LookRotation(m::Normalized(f));
}
}  // namespace

const char* AnimStateName(AnimState s) {
    switch (s) {
        case AnimState::Move: return "Move";
        case AnimState::MoveAim: return "MoveAim";
        case AnimState::Crouch: return "Crouch";
        case AnimState::Death: return "Death";
        case AnimState::Obstacle: return "Obstacle";
        case AnimState::Jump: return "Jump";
        case AnimState::WallClimb: return "WallClimb";
        case AnimState::GetInOutVehicle: return "GetInOutVehicle";
        case AnimState::Fly: return "Fly";
        case AnimState::FlyAim: return "FlyAim";
    }
    return "?";
}

AnimationController::AnimationController() {
    // The step hook's gravity rule runs before the driver's step, whose ground check settles it.
    SetExecutionOrder(-10);
}

void AnimationController::RegisterOperations() {
    // Registration is shared by the whole process, so it is done once however many bodies wake.
    static bool done = false;
    if (done) return;
    done = true;
    engine::Operations::Register<AnimationController>("ClimbStart", &AnimationController::ClimbStart);
    engine::Operations::Register<AnimationController>("ClimbEnd", &AnimationController::ClimbEnd);
    engine::Operations::Register<AnimationController>("WebSpawn", &AnimationController::WebSpawn);
    engine::Operations::Register<AnimationController>("Smash", &AnimationController::Smash);
}

void AnimationController::Awake() {
    // The climb clips' events need their receivers wherever a body is built.
    RegisterOperations();
    // Running the setup twice could take a height already shrunk by a crouch as the original one,
    // hence the flag.
    if (!initialized) Initialization();
}

void AnimationController::OnEnable() {
    engine::Log::Info("AnimationController enabled on {}", gameObject().Name());
    // One cooldown ticker however often the body is enabled: a second one would count twice as fast.
    CancelInvoke("Delay");
    CancelInvoke("Timer");
    // Timer first runs one second after enabling and then once a second. The names must match
    // those in the cancels above, or old tickers would survive.
    Invoke("Delay", 1.0, [this] { Invoke("Timer", 0.0, [this] { Timer(); }, 1.0); });
}

void AnimationController::Initialization() {
    // The components come first, because SetUpAnimator refreshes the stats of the player found
    // here.
    ComponentInitialize();
    SetUpAnimator();
    initialized = true;
}

void AnimationController::ComponentInitialize() {
    rbody = GetComponent<engine::Rigidbody>();
    // Remembered so that ResetDrag can put it back.
    if (rbody) defaultDrag = rbody->Drag();
    coll = GetComponent<engine::Collider>();
    player = GetComponentInParent<Player>();
    isPlayer = player.Get() != nullptr;
    human = GetComponentInParent<Human>();
    // A sensor or animator assigned beforehand wins over the search among the children.
    if (!SurfaceSensor.Get()) SurfaceSensor = GetComponentInChildren<Character::SurfaceSensor>();
    if (!MainAnimator.Get()) MainAnimator = GetComponentInChildren<engine::Animator>();
    capsule = dynamic_cast<engine::CapsuleCollider*>(coll);
    if (capsule) {
        originalHeight = capsule->Height();
        // A centre at half the height puts the capsule's foot at the body's origin. The ground
        // check relies on that when it compares the origin's height with the ground's.
        capsule->SetCenter({0.f, originalHeight * 0.5f, 0.f});
    } else {
        engine::Log::Error("{}", " collider cannot be cast to CapsuleCollider");
    }
    // Zero friction under the minimum rule lets a moving or airborne body slide along whatever it
    // touches, so pressing against a wall does not hold it up. A material already set is kept.
    if (!advancedSettings.zeroFrictionMaterial) {
        auto zero = std::make_shared<engine::PhysicMaterial>();
        zero->dynamicFriction = zero->staticFriction = 0.f;
        zero->frictionCombine = engine::PhysicMaterialCombine::Minimum;
        advancedSettings.zeroFrictionMaterial = zero;
    }
    // The counterpart for a body standing still: the maximum rule gives a friction of at least 1
    // whatever the ground's own value, which helps it hold its place on a slope.
    if (!advancedSettings.highFrictionMaterial) {
        auto high = std::make_shared<engine::PhysicMaterial>();
        high->dynamicFriction = high->staticFriction = 1.f;
        high->frictionCombine = engine::PhysicMaterialCombine::Maximum;
        advancedSettings.highFrictionMaterial = high;
    }
    GenerateAnimatorHashes();
}

void AnimationController::SetUpAnimator() {
    // An animator on the body itself replaces one assigned earlier or found among the children.
    if (auto* own = GetComponent<engine::Animator>()) MainAnimator = own;
    UpdatePlayerStats();
}

void AnimationController::SetAnimator(engine::Animator* animator) { MainAnimator = animator; }

void AnimationController::UpdatePlayerStats() {
    Player* p = player.Get();
    if (!isPlayer || !p) return;
    // A stat of zero or less counts as unset: the melee multiplier then keeps its value and flight
    // uses a factor of 1. The flight speeds are worked out from their configured bases, so
    // repeated calls do not compound: a base of 20 with a factor of 1.5 gives 30 each time.
    const float melee = p->stats.GetPlayerStat(Stats::StatsList::MeleeWeaponAttackSpeed);
    if (melee > 0) meleeWeaponAttackSpeedMultipler = melee;
    const float fly = p->stats.GetPlayerStat(Stats::StatsList::SuperFlySpeedMult);
    const float mult = fly > 0 ? fly : 1.f;
    superFlySpeed = SuperFlySpeed * mult;
    superFlyBackwardsSpeed = SuperFlyBackwardsSpeed * mult;
    superFlyStrafeSpeed = SuperFlyStrafeSpeed * mult;
    superFlySprintSpeed = SuperFlySprintSpeed * mult;
}

void AnimationController::GenerateAnimatorHashes() {
    auto h = [](const char* n) { return engine::Animator::StringToHash(n); };
    // The hashes fill Keys by position, so their order must match the order in which its fields
    // are declared. The fields are all ints, so a swapped pair would compile and drive the wrong
    // parameters.
    keys = Keys{h("Forward"), h("Turn"), h("Strafe"), h("StrafeDir"), h("Crouch"), h("OnGround"), h("Jump"),
                h("JumpLeg"), h("Stamina"), h("Sprint"), h("IsMoving"), h("IsOnWater"), h("IsFlying"), h("Flying"),
                h("Gliding"), h("NearWall"), h("UseSuperheroLandings"), h("GroundedSpeedMultiplier"), h("Reset"),
                h("Die"), h("ClimbLow"), h("ClimbMedium"), h("ClimbHigh"), h("DoMelee"), h("Melee"),
                h("MeleeWeaponType"), h("MeleeWeaponAttackSpeed"), h("DoSmash"), h("RangedWeaponShoot"),
                h("RangedWeaponRecharge"), h("RangedWeaponType"), h("Grounded")};
}

const AnimationController::Keys& AnimationController::PlacesIn(const engine::Animator& a) {
    // The places hold for one animator and one version of its parameter list; a change of either
    // looks all of them up again. Otherwise an old index could write to a different parameter.
    if (places_.animator != &a || places_.version != a.ParametersVersion()) {
        constexpr size_t kCount = sizeof(Keys) / sizeof(int);
        static_assert(sizeof(Keys) == kCount * sizeof(int), "the keys are ints alone");
        // Viewing the struct as a flat array lets one loop replace each hash by its index while
        // the field order stays. A negative index marks a key the animator lacks, which
        // UpdateAnimator then sets by its hash.
        auto at = std::bit_cast<std::array<int, kCount>>(keys);
        for (int& k : at) k = a.ParameterIndex(k);
        places_ = {&a, a.ParametersVersion(), std::bit_cast<Keys>(at)};
    }
    return places_.at;
}

// ---------------------------------------------------------------------------------------------
// Pure rules

AnimState AnimationController::NextAnimState(AnimState current, AnimState fallback, bool die, bool crouch, bool aim,
                                             bool reset, bool superFlying) {
    // Ordinary movement and flight obey the wishes in order of rank: death, crouch, aim, then the
    // fallback. Death holds until a reset, and a jump gives way here only to flight; landing ends
    // it in AnimOnGroundCheck. Climbing, obstacle and vehicle states pass through unchanged and
    // are left by their own code, as ClimbEnd does for Obstacle.
    switch (current) {
        case AnimState::Move:
        case AnimState::MoveAim:
        case AnimState::Crouch:
        case AnimState::Fly:
        case AnimState::FlyAim: {
            // Aim keeps the body in its own family: Fly becomes FlyAim and Move becomes MoveAim,
            // while a crouch wish is ignored in flight.
            const bool flying = current == AnimState::Fly || current == AnimState::FlyAim;
            if (die) return AnimState::Death;
            if (crouch && !flying) return AnimState::Crouch;
            if (aim) return flying ? AnimState::FlyAim : AnimState::MoveAim;
            return fallback;
        }
        case AnimState::Death: return reset ? fallback : AnimState::Death;
        case AnimState::Jump: return superFlying ? AnimState::Fly : AnimState::Jump;
        default: return current;
    }
}

AnimationController::MoveAmounts AnimationController::ConvertMoveInput(const Vec3& camMoveIn, const Vec3& inputMoveIn,
                                                                      bool sprint, bool aim, bool superFlying,
                                                                      const engine::Quat& bodyRotation,
                                                                      float sprintMultiplier) {
    MoveAmounts a;
    a.camMove = camMoveIn;
    a.inputMove = inputMoveIn;
    // Without sprint both wishes shrink by the multiplier, so at 0.5 a full stick gives 0.5 and
    // only a sprint reaches 1.
    if (!sprint) {
        a.camMove *= sprintMultiplier;
        a.inputMove *= sprintMultiplier;
    }
    // Aiming and unhurried flight take the raw stick axes and do not turn, because the look point
    // decides the facing there.
    if (aim || (superFlying && !sprint)) {
        a.forward = a.inputMove.y;
        a.strafe = a.inputMove.x;
        a.turn = 0;
        return a;
    }
    // The wish in the body's own axes; its length stays (a half stick walks).
    const Vec3 local = m::Inverse(bodyRotation) * a.camMove;
    // The turn is the angle in radians between the facing and the wish. For a body facing +z and a
    // wish of (1, 0, 0), forward is 0, strafe is 1 and turn is about 1.57, a quarter turn to its
    // right. Without a wish the turn is 0.
    a.forward = local.z;
    a.strafe = local.x;
    a.turn = m::SqrMagnitude(local) > 0 ? std::atan2(local.x, local.z) : 0.f;
    return a;
}

// ---------------------------------------------------------------------------------------------
// The step

float AnimationController::StepTime() const {
    // A record without a step time of its own, or a call from outside Move, uses the engine's
    // current delta.
    return moveStep_ > 0.f ? moveStep_ : static_cast<float>(engine::Time::DeltaTime());
}

void AnimationController::Move(const Input& in) {
    if (!MainAnimator.Get() || !rbody) return;
    input = in;
    // Only this record's steps run over its time; hooks after it use their own update's.
    moveStep_ = in.stepTime;
    struct StepScope {
        float& step;
        ~StepScope() { step = 0.f; }
    } scope{moveStep_};
    // Flight is managed first, because the state rules and the branches below read isSuperFlying.
    if (isPlayer) ManageSuperFlying();
    UpdateAnimState();
    if (!isSuperFlying) CheckForObstacles();
    StepClimbMotions();
    lookPos = input.lookPos;
    // From here the step works on this copy, which WriteVelocityBack sets at the end. A velocity
    // written straight to the body in between would be overwritten.
    velocity = rbody->Velocity();
    ConvertMoveInput();
    TurnTowardsCameraForward();
    ScaleCapsule();
    ApplyExtraTurnRotation();
    // Friction, skating, the velocity handlers and the animator below all follow the outcome of
    // this check, so it runs before them.
    AnimOnGroundCheck();
    if (AnimOnGround && gliding) SetGliding(false);
    SetFriction();
    SetSkateBoardMoving(Skating());
    const bool swimming = Swimming();
    // The two handlers exclude each other, and some bodies get neither: a flying player is ruled
    // out in both branches, and a swimmer is refused by ShouldStickToTheGround.
    if (!AnimOnGround && !swimming) {
        if (!(isPlayer && isSuperFlying)) HandleAirborneVelocities();
    } else if (ShouldStickToTheGround() && !(isPlayer && isSuperFlying)) {
        HandleGroundedVelocities();
    }
    if (isPlayer && EnableClimbWalls && !isSuperFlying) WallClimbCheck();
    const bool ropeAllowed = useRope || (isSuperFlying && UseRopeWhileFlying);
    // The rope is left alone in sprinting flight, even where it is allowed while flying.
    if (isPlayer && ropeAllowed && !(animState == AnimState::Fly && input.sprint)) HandleRopeStage();
    UpdateAnimator();
    WriteVelocityBack();
}

void AnimationController::UpdateAnimState() {
    // The default state follows flight on and off before the rules run, because they fall back on
    // it. Otherwise a body that has stopped flying would be sent back to Fly.
    if (defAnimState == AnimState::Fly && !isSuperFlying) defAnimState = AnimState::Move;
    if (defAnimState == AnimState::Move && isSuperFlying) defAnimState = AnimState::Fly;
    animState = NextAnimState(animState, defAnimState, input.die, input.crouch, Aiming(), input.reset, isSuperFlying);
    // A climb whose end event never came (a transition cut the clip) must not leave the body
    // without collider and gravity.
    if (startClimbEvent && engine::Time::Now() - climbStartedAt > kClimbWatchdogSeconds) ClimbEnd();
}

void AnimationController::ConvertMoveInput() {
    const MoveAmounts a = ConvertMoveInput(input.camMove, input.inputMove, input.sprint, Aiming(),
                                           isPlayer && isSuperFlying, rbody->Rotation(), moveToSprintMultiplier);
    // The scaled wish goes back into the record, so friction, air control and jumping later in the
    // step work with the walking or sprinting length.
    input.camMove = a.camMove;
    input.inputMove = a.inputMove;
    forwardAmount = a.forward;
    strafeAmount = a.strafe;
    turnAmount = a.turn;
}

void AnimationController::TurnTowardsCameraForward() {
    // A body that is not going forward or back turns towards its look point once that lies beyond
    // the threshold angle. With an autoTurnSpeed of 2, a point 90 degrees to the side adds 0.18 to
    // the turn amount.
    if (std::fabs(forwardAmount) >= 0.01f) return;
    const Vec3 local = m::Inverse(rbody->Rotation()) * (lookPos - rbody->Position());
    const float angle = std::atan2(local.x, local.z) * kRad2Deg;
    if (std::fabs(angle) > advancedSettings.autoTurnThresholdAngle)
        turnAmount += angle * advancedSettings.autoTurnSpeed * 0.001f;
}

void AnimationController::ScaleCapsule() {
    if (!capsule) return;
    float factor = 1.f;
    if (animState == AnimState::Crouch && AnimOnGround) factor = advancedSettings.crouchHeightFactor;
    if (animState == AnimState::Fly || animState == AnimState::FlyAim) factor = advancedSettings.FlyHeightFactor;
    const float dt = StepTime();
    const float want = factor * originalHeight;
    // The centre moves at half the speed of the height, so the foot stays at the origin during the
    // change. Shrinking from 1.8 to 0.9 takes 0.225 s at 4 units a second, as does moving the
    // centre from 0.9 to 0.45 at 2. Differences up to 0.01 are left alone.
    if (std::fabs(capsule->Height() - want) > 0.01f) {
        capsule->SetHeight(m::MoveTowards(capsule->Height(), want, 4.f * dt));
        capsule->SetCenter(m::MoveTowards(capsule->Center(), Vec3{0.f, originalHeight * 0.5f * factor, 0.f}, 2.f * dt));
    }
}

void AnimationController::TurnBody(float degrees) {
    if (degrees == 0) return;
    // Multiplied from the left, the turn is about the world's vertical however the body leans.
    const engine::Quat q = m::AngleAxis(degrees, {0.f, 1.f, 0.f}) * rbody->Rotation();
    rbody->SetRotation(q);
}

void AnimationController::ApplyExtraTurnRotation() {
    if (animState != AnimState::Move && animState != AnimState::Crouch && animState != AnimState::Fly) return;
    // The turn speed goes from the standing value to the moving one as the forward amount rises
    // from 0 to 1. A turn amount of 0.5 at a speed of 180 over 0.02 s gives 1.8 degrees.
    const float speed = m::Lerp(advancedSettings.stationaryTurnSpeed, advancedSettings.movingTurnSpeed,
                                m::Clamp01(forwardAmount));
    const float degrees = turnAmount * speed * StepTime();
    // Turned towards a wish it all but faces, a person at rest would be turned a sliver at every
    // step, never quite there, and never sleep.
    if (AnimOnGround && AtRest(velocity, input.camMove) && std::fabs(degrees) <= kStillTurnDegrees) return;
    TurnBody(degrees);
}

bool AnimationController::Swimming() const {
    const Player* p = player.Get();
    return isPlayer && p && p->IsSwiming;
}

void AnimationController::SetUseGravity(bool g) {
    // Written on a change alone, since several places in a step ask for the same value.
    if (rbody->UseGravity() != g) rbody->SetUseGravity(g);
}

bool AnimationController::ShouldStickToTheGround() const {
    if (animState == AnimState::Jump || animState == AnimState::WallClimb || animState == AnimState::Fly ||
        animState == AnimState::FlyAim)
        return false;
    // On the rope or in the water something else holds the body, so it is not pulled to the
    // ground.
    return !ropeIsActive && !Swimming();
}

void AnimationController::AnimOnGroundCheck() {
    if (animState == AnimState::Obstacle) return;
    const bool swimming = Swimming();
    // Water carries the body, so gravity goes off, and a jump or wall climb under way ends in
    // Move.
    if (swimming && !ropeIsActive) {
        SetUseGravity(false);
        animState = AnimState::Move;
    }
    const bool wasOnGround = AnimOnGround;
    Character::SurfaceSensor* sensor = SurfaceSensor.Get();
    bool sense = true;
    // A body still rising at half its jump power or more is not sensed, or the ground just under
    // its feet would end the jump at once. With a jump power of 12, sensing resumes below 6
    // upward. Until then AnimOnGround keeps the false that JumpTakeOff gave it.
    if (velocity.y < jumpPower * 0.5f) {
        AnimOnGround = false;
        if (!isSuperFlying && !swimming) SetUseGravity(true);
    } else if (isSuperFlying) {
        AnimOnGround = false;
    } else {
        sense = false;
    }
    if (sense) {
        // Without a sensor the body counts as airborne.
        AnimOnGround = sensor && sensor->AboveGround();
        if (AnimOnGround) {
            if (ShouldStickToTheGround() && !isSuperFlying) {
                const Vec3 pos = rbody->Position();
                const float ground = sensor->CurrGroundSurfaceHeight();
                // Moving the body leaves its rotation as it is: read once, not again after the move.
                const engine::Quat rotation = rbody->Rotation();
                const Vec3 facing = rotation * Vec3{0.f, 0.f, 1.f};
                // Sunk into the ground by a hard landing: stand on it at once.
                if (pos.y < ground - 0.02f) rbody->SetPosition({pos.x, ground, pos.z});
                // Standing on the ground already, the step below ends on it either way: only a body
                // off it asks whether something ahead holds it there.
                const bool settled = std::fabs(pos.y - ground) <= kSettledOnGround;
                // A body off its ground is drawn to it only while not rising and with nothing
                // within 0.7 ahead of it.
                if (velocity.y <= 0 &&
                    (settled || !engine::Physics::Raycast(pos, facing, nullptr, 0.7f, advancedSettings.GroundLayerMask,
                                                          engine::QueryTriggerInteraction::Ignore))) {
                    // The approach goes at the walking speed, at least 0.1. Further off than 0.2
                    // it goes at no less than the sticky effect, which scales the step once more.
                    // With an effect of 5 and steps of 0.02 s, a standing body 0.1 off moves 0.01
                    // a step, while one 0.3 off could move 0.5 and so lands at once.
                    float speed = std::max(m::Dot(velocity, facing), 0.1f);
                    if (std::fabs(pos.y - ground) > 0.2f) speed = std::max(speed, advancedSettings.groundStickyEffect);
                    const Vec3 target{pos.x, ground, pos.z};
                    // A body standing settled and upright is held there already: placing it again
                    // by its last bits, or straightening a tilt no one sees, would wake it at every step.
                    const bool still = settled && AtRest(velocity, input.camMove);
                    if (!still)
                        rbody->SetPosition(m::MoveTowards(pos, target, speed * StepTime() * advancedSettings.groundStickyEffect));
                    const engine::Quat upright = YawOnly(rotation);
                    if (!still || !WithinTurn(upright * m::Inverse(rotation), kStillTurnDegrees)) rbody->SetRotation(upright);
                }
                gliding = false;
                SetUseGravity(false);
            }
            if (animState == AnimState::Jump) animState = defAnimState;
        }
    }
    // Only the step in which contact begins counts as a landing. The callback gets the sampled
    // velocity, since the current one may already have been changed by the contact, and the
    // horizontal speed stops after it.
    if (AnimOnGround && !wasOnGround && !isSuperFlying && OnFallImpactCallback) {
        OnFallImpactCallback(prevFallVelocity);
        velocity.x = velocity.z = 0;
    }
    // Renewed at each airborne step, so the jump delay counts from the landing and not from the
    // take-off.
    if (!AnimOnGround) lastAirTime = engine::Time::Now();
    // FixedUpdate counts the steps, and the velocity is sampled once at least five have passed. A
    // landing therefore reports a speed from a little earlier, given in the body's own axes.
    if (FUCounts >= 5) {
        prevFallVelocity = m::Inverse(rbody->Rotation()) * velocity;
        FUCounts = 0;
    }
}

void AnimationController::SetFriction() {
    if (!coll) return;
    // Grip is for a body that stands on the ground without a wish; with a wish it would hold back
    // the velocity set for walking. The material is swapped only when it differs.
    const bool still = m::SqrMagnitude(input.camMove) < m::Epsilon;
    if (AnimOnGround && !isSuperFlying && still) {
        if (coll->Material() != advancedSettings.highFrictionMaterial)
            coll->SetMaterial(advancedSettings.highFrictionMaterial);
    } else {
        if (coll->Material() != advancedSettings.zeroFrictionMaterial)
            coll->SetMaterial(advancedSettings.zeroFrictionMaterial);
    }
    // Only the vertical axis may turn; the capsule never tips over.
    const uint32_t locks = engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ;
    if ((rbody->Constraints() & locks) != locks) rbody->SetConstraints(rbody->Constraints() | locks);
}

void AnimationController::SetSkateBoardMoving(bool isSkateBoardMoving) {
    if (!isSkateBoardMoving || !rbody) return;
    // The stick steers: the board turns toward the wish and rolls along its facing.
    Vec3 wish{input.camMove.x, 0.f, input.camMove.z};
    if (m::SqrMagnitude(wish) > 1e-6f) {
        const Vec3 f = rbody->Rotation() * Vec3{0.f, 0.f, 1.f};
        // The signed angle on the ground from the facing to the wish, negated in the call because
        // positive yaw turns +z towards +x. Facing +z with a wish along +x gives -90 here and so a
        // turn towards +90, limited to the turn speed times the step.
        const float angle = std::atan2(f.x * wish.z - f.z * wish.x, f.x * wish.x + f.z * wish.z) * kRad2Deg;
        const float step = advancedSettings.movingTurnSpeed * StepTime();
        TurnBody(-std::clamp(angle, -step, step));
    }
    Vec3 facing = rbody->Rotation() * Vec3{0.f, 0.f, 1.f};
    facing.y = 0;
    if (m::SqrMagnitude(facing) > 1e-6f) facing = m::Normalized(facing);
    // A RideSpeed above zero decides alone; otherwise a sprint takes the speed of the props
    // controller, and without either the board rolls at 5.
    const float rideSpeed = RideSpeed > 0.f ? RideSpeed
                            : input.sprint && CharacterPropsController::instance ? CharacterPropsController::instance->speed
                                                                                  : 5.f;
    velocity.x = facing.x * rideSpeed;
    velocity.z = facing.z * rideSpeed;
}

void AnimationController::HandleGroundedVelocities() {
    velocity.y = 0;
    // A board with a RideSpeed keeps rolling without a wish, so the speed set by
    // SetSkateBoardMoving just before is spared.
    if (m::SqrMagnitude(input.camMove) < m::Epsilon && !(RideSpeed > 0.f)) velocity.x = velocity.z = 0;
    if (input.jump && CanJump()) JumpTakeOff();
}

bool AnimationController::CanJump() const {
    engine::Animator* a = MainAnimator.Get();
    // The clip has to be back in its grounded state, so a jump cannot start while a landing or
    // another base clip still plays.
    if (!a || !a->GetCurrentAnimatorStateInfo(BaseLayer).IsName("Grounded")) return false;
    if (!(engine::Time::Now() > lastAirTime + advancedSettings.jumpRepeatDelayTime)) return false;
    if (coll) {
        const engine::Bounds b = coll->GetBounds();
        const Vec3 up = rbody->Rotation() * Vec3{0.f, 1.f, 0.f};
        // The ray starts 0.2 below the top of the bounds and is 0.7 long, so an upright body needs
        // about 0.5 of free room overhead. Starting inside the body still finds a ceiling that
        // touches its head.
        const Vec3 top = Vec3{b.center.x, b.Max().y, b.center.z} - up * 0.2f;
        if (engine::Physics::Raycast(top, up, nullptr, 0.7f, advancedSettings.GroundLayerMask,
                                     engine::QueryTriggerInteraction::Ignore))
            return false;
    }
    return animState == AnimState::Move || animState == AnimState::Jump || animState == AnimState::WallClimb ||
           animState == AnimState::GetInOutVehicle;
}

void AnimationController::JumpTakeOff() {
    JumpEvent();
    // Cleared by hand, because AnimOnGroundCheck does not sense while the body rises fast and
    // would leave the old value standing.
    AnimOnGround = false;
    animState = AnimState::Jump;
    // The take-off replaces the running speed: the horizontal part comes from the wish alone, and
    // a jump without one goes straight up.
    velocity = Vec3{input.camMove.x * airSpeed, jumpPower, input.camMove.z * airSpeed};
    SetUseGravity(true);
}

void AnimationController::HandleAirborneVelocities() {
    const bool gravity = !ropeIsActive && animState != AnimState::WallClimb;
    SetUseGravity(gravity);
    const float dt = StepTime();
    if (useGravityMults) {
        // With the multipliers on, this step picks the weight of the fall and leaves the
        // horizontal speed alone; otherwise the wish steers the body and the multiplier keeps its
        // last value.
        gravityMultiplier = animState == AnimState::Move ? fallGravityMultiplier : jumpGravityMultiplier;
    } else {
        // The share of the difference made up in one step: an air control of 2 with steps of 0.02
        // s closes 4 percent of it. The clamp keeps a long step from overshooting.
        const float k = m::Clamp01(dt * airControl);
        const Vec3 want = input.camMove * airSpeed;
        velocity.x = m::Lerp(velocity.x, want.x, k);
        velocity.z = m::Lerp(velocity.z, want.z, k);
    }
    if (gravity && gravityMultiplier != 1.f) {
        // The engine applies gravity once by itself, so the force adds just the difference: a
        // multiplier of 2 adds one more g and 0.5 takes half away.
        const Vec3 g = engine::Physics::gravity();
        rbody->AddForce((g * gravityMultiplier - g) * rbody->Mass());
    }
    if (isPlayer) {
        velocity += (rbody->Rotation() * Vec3{0.f, 0.f, 1.f}) * 0.1f;
        // The body still has the velocity from the start of the step, since the copy is written
        // back later. A jump that falls faster than the threshold goes over to Move.
        if (rbody->Velocity().y < -jumpToFallSpeed && animState == AnimState::Jump) animState = AnimState::Move;
        // A fast fall with room below turns into a glide.
        SetGliding(rbody->Velocity().y < -fallToGlideSpeed && EnoughHeightForGlide());
        // Limits the fall of the player alone; rising speed is untouched.
        velocity.y = std::max(velocity.y, -MaxFallSpeed);
    }
}

void AnimationController::WriteVelocityBack() {
    // The sprint factor is applied once, to the root-motion speed (see OnAnimatorMove): written
    // back here it would compound every step the body is re-read in the air.
    rbody->SetVelocity(velocity);
    Character::SurfaceSensor* sensor = SurfaceSensor.Get();
    const bool sprinting = input.sprint && sensor && sensor->AboveGround();
    // The effect outlasts the sprint by 1.5 s, and a sprint resumed in that time cancels the
    // hiding, so short breaks do not make it flicker. The IsInvoking test keeps a running delay
    // from being started over at each step.
    if (sprinting) {
        CancelInvoke("SprintEffectFalseDelay");
        if (!sprintEffectShown) {
            sprintEffectShown = true;
            if (engine::GameObject* fx = sprintEffect.Get()) fx->SetActive(true);
        }
    } else if (sprintEffectShown && !IsInvoking("SprintEffectFalseDelay")) {
        Invoke("SprintEffectFalseDelay", 1.5, [this] {
            sprintEffectShown = false;
            if (engine::GameObject* fx = sprintEffect.Get()) fx->SetActive(false);
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Step hook

void AnimationController::FixedUpdate() {
    if (!rbody) return;
    FUCounts += 1;
    const bool clinging = animState == AnimState::WallClimb && hasWall_;
    const bool ropePulls = ropeState == RopeShootState::FlyStarting || ropeState == RopeShootState::Flying;
    // Gravity is off for a body clinging to a wall, on an active rope that is pulling, or on the
    // ground beside a wall. A body merely standing gets it on here, and AnimOnGroundCheck turns it
    // off again in its step.
    const bool gravity = (!AnimOnGround && !ropeIsActive && !clinging) || (!ropePulls && !hasWall_);
    // A running climb and flight set gravity themselves, so this rule keeps out of both.
    if (!startClimbEvent && !isSuperFlying) SetUseGravity(gravity);
    if (UseSuperFly) AutoResetButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
    if (isPlayer) {
        OnLaserHandle();
        OnFlameHandle();
        OnWebthrowHandle();
        OnBallonthrowHandle();
        OnBubblethrowHandle();
    }
}

// ---------------------------------------------------------------------------------------------
// Animation parameters and look

void AnimationController::UpdateAnimator() {
    engine::Animator* a = MainAnimator.Get();
    if (!a || !a->HasController()) return;
    const float dt = StepTime();
    const bool swimming = Swimming();
    const Player* p = player.Get();
    // By place; a key the animator lacks goes by name, to be told once.
    const Keys& at = PlacesIn(*a);
    // These helpers write through the cached place where there is one and through the hash
    // otherwise; triggers below go by hash.
    auto setBool = [&](int Keys::*k, bool v) { at.*k >= 0 ? a->SetBoolAt(at.*k, v) : a->SetBool(keys.*k, v); };
    auto setInteger = [&](int Keys::*k, int v) { at.*k >= 0 ? a->SetIntegerAt(at.*k, v) : a->SetInteger(keys.*k, v); };
    auto setFloat = [&](int Keys::*k, float v) { at.*k >= 0 ? a->SetFloatAt(at.*k, v) : a->SetFloat(keys.*k, v); };
    auto dampFloat = [&](int Keys::*k, float v, float damp) {
        at.*k >= 0 ? a->SetFloatAt(at.*k, v, damp, dt) : a->SetFloat(keys.*k, v, damp, dt);
    };
    setBool(&Keys::Flying, false);
    // On the ground, in flight and in water the clip moves the body. In the air it must not, or it
    // would compete with the jump and fall velocity.
    a->applyRootMotion = AnimOnGround || isSuperFlying || swimming;
    setBool(&Keys::NearWall, hasWall_);
    setBool(&Keys::Gliding, gliding);
    setBool(&Keys::UseSuperheroLandings, useSuperheroLandings);
    setBool(&Keys::Strafe, Aiming());
    setFloat(&Keys::StrafeDir, strafeAmount);
    dampFloat(&Keys::Forward, forwardAmount, 0.1f);
    // Full stamina maps to 0.9 and not to 1: 50 of 100 gives 0.45. A maximum of zero is skipped,
    // which avoids the division.
    if (p && p->stats.stamina.Max > 0) setFloat(&Keys::Stamina, p->stats.stamina.Current / p->stats.stamina.Max * 0.9f);
    setBool(&Keys::IsOnWater, swimming);
    setBool(&Keys::Sprint, input.sprint);
    setBool(&Keys::IsFlying, isSuperFlying);
    setBool(&Keys::IsMoving, strafeAmount != 0 || forwardAmount < -0.1f || forwardAmount > 0.1f);
    // While aiming, turn and crouch keep their last values, since the aim drives the body through
    // strafe and forward.
    if (!Aiming()) {
        dampFloat(&Keys::Turn, turnAmount * static_cast<float>(turnAnimMult), 0.1f);
        setBool(&Keys::Crouch, animState == AnimState::Crouch);
    }
    // Each trigger clears the other, so a stale one cannot fire later. When a record asks for
    // both, death comes second and wins.
    if (input.reset) {
        a->SetTrigger(keys.Reset);
        a->ResetTrigger(keys.Die);
    }
    if (input.die) {
        a->SetTrigger(keys.Die);
        a->ResetTrigger(keys.Reset);
    }
    setBool(&Keys::OnGround, AnimOnGround);
    if (!AnimOnGround && !swimming) setFloat(&Keys::Jump, velocity.y);
    // One request fires the trigger once; left set, it would start the climb clip again at the
    // next step.
    if (climbTrigger) {
        a->SetTrigger(climbTriggerHash);
        climbTrigger = false;
    }
    if (AnimOnGround) {
        // The sign tells which leg leads in the run cycle, for the clip to take off with. A time
        // of 3.7 with an offset of 0.2 wraps to 0.9, the second half, and gives a negative value.
        const float t = a->GetCurrentAnimatorStateInfo(BaseLayer).normalizedTime;
        const float cycle = m::Repeat(t + advancedSettings.runCycleLegOffset, 1.f);
        setFloat(&Keys::JumpLeg, (cycle < 0.5f ? 1.f : -1.f) * forwardAmount);
    }
    const bool moving = m::SqrMagnitude(input.camMove) > 0;
    if (animSpeedMultiplier >= 1 && moving) a->speed = (!AnimOnGround || isSuperFlying) ? 1.f : animSpeedMultiplier;
    useIKLook = true;
    setBool(&Keys::DoSmash, false);
    const AttackState* atk = input.attackState;
    // DoMelee is cleared once after a blow and not at every idle step.
    if (!atk || atk->MeleeAttackState == MeleeAttackState::None) {
        if (meleePerformed) {
            setBool(&Keys::DoMelee, false);
            meleePerformed = false;
        }
    } else if (SmashPrefab.Get() && !HasRobotInFront()) {
        // With the smash the blow goes into the ground.
        setBool(&Keys::DoSmash, true);
        // The head stays with the smash clip, so the look is switched off for this step alone; it
        // is turned on again at the next.
        useIKLook = false;
    } else {
        setBool(&Keys::DoMelee, true);
        meleePerformed = true;
        setFloat(&Keys::MeleeWeaponAttackSpeed, meleeWeaponAttackSpeedMultipler);
        setInteger(&Keys::Melee, static_cast<int>(atk->MeleeAttackState));
        setInteger(&Keys::MeleeWeaponType, static_cast<int>(atk->MeleeWeaponType));
    }
    const RangedAttackState ranged = atk ? atk->RangedAttackState : RangedAttackState::None;
    setBool(&Keys::RangedWeaponShoot, ranged == RangedAttackState::Shoot);
    // Without an attack state the type is -1, apart from the values of the weapon types.
    setInteger(&Keys::RangedWeaponType, atk ? static_cast<int>(atk->RangedWeaponType) : -1);
    setBool(&Keys::RangedWeaponRecharge, ranged == RangedAttackState::Recharge);
}

void AnimationController::OnAnimatorIK(int) {
    engine::Animator* a = MainAnimator.Get();
    // The look weights depend on the attack state, so without one the look is left as it is.
    if (!a || !useIKLook || !input.attackState) return;
    const AttackState& atk = *input.attackState;
    const LookAtWeights* w = &advancedSettings.IdlelookAtWeights;
    if (atk.Aim || atk.CanAttack) w = isSuperFlying ? &advancedSettings.FlyAimlookAtWeights : &advancedSettings.AimlookAtWeights;
    // Our solver takes weights in 0..1.
    a->SetLookAtWeight(m::Clamp01(w->weight), m::Clamp01(w->bodyWeight), m::Clamp01(w->headWeight),
                       m::Clamp01(w->eyesWeight), m::Clamp01(w->clampWeight));
    // A set look target replaces the record's look point, and OnAnimatorMove then aims by it too,
    // until the next Move takes the record's point again.
    if (engine::GameObject* t = lookTarget_.Get()) lookPos = t->transform().Position();
    a->SetLookAtPosition(lookPos);
}

// ---------------------------------------------------------------------------------------------
// Root motion

void AnimationController::OnAnimatorMove() {
    engine::Animator* a = MainAnimator.Get();
    // During a vehicle entry or exit the clip's motion is kept off the body.
    if (!a || !rbody || isGetinOutState) return;
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    // Where the look point lies in the body's frame: for flight and aiming only.
    auto lookDelta = [&] { return m::Inverse(rbody->Rotation()) * (lookPos - rbody->Position()); };
    engine::Quat aimTurn = engine::kIdentity;
    if (isPlayer && isSuperFlying) {
        SuperFlyMovement(lookDelta());
        return;
    }
    if (animState == AnimState::WallClimb) {
        Vec3 v = m::Inverse(rbody->Rotation()) * a->velocity();
        // At a corner the contacts disagree: pressing on would push the body off the wall.
        v.z = reverseTurn ? 0.f : ClimbingForwardSpeed;
        // The clip's speed is taken into the body's axes, its forward part replaced by the press
        // against the wall, and the whole turned back to the world and scaled by 2.5.
        rbody->SetVelocity((rbody->Rotation() * v) * 2.5f);
    } else if (animState == AnimState::Obstacle) {
        // Once the hands are on the top the body is carried onto it.
        if (startClimbEvent && dt > 0) {
            const Vec3 target = obstacle.WallPoint + Vec3{0.f, 0.1f, 0.f};
            rbody->SetPosition(m::SmoothDamp(rbody->Position(), target, obstacleVelocity, dt * climbVelocity, dt));
        }
        // The body is carried by position alone here, so leftover speed must not add to it.
        rbody->SetVelocity(Vec3{0.f});
        return;
    } else if (animState == AnimState::MoveAim) {
        const Vec3 look = lookDelta();
        // The yaw from the facing to the look point. When smoothed, a share of it is turned each
        // frame: 40 degrees at 0.02 s gives 8, then 6.4 of the remaining 32, so the aim settles
        // without a jerk.
        float yaw = std::atan2(look.x, look.z) * kRad2Deg;
        if (input.smoothAimRotation) yaw *= dt * 10.f;
        aimTurn = m::AngleAxis(yaw, {0.f, 1.f, 0.f});
    }
    // Riding, the ride step drives the body, not the feet.
    const bool onFeet = (AnimOnGround || Swimming()) && dt > 0 && !Skating();
    Vec3 v{0.f};
    if (onFeet) {
        const Vec3 d = a->deltaPosition();
        // The clip's shift over the frame becomes a speed: 0.03 units in 0.02 s is 1.5 a second at
        // a multiplier of 1. Its vertical part is dropped, so the clip cannot lift the body.
        // onFeet has already ruled out a zero dt.
        v = Vec3{d.x, 0.f, d.z} * moveSpeedMultiplier / dt;
        if (input.sprint && AnimOnGround) v *= sprintSpeedMultiplier;
    }
    // An idle clip's drift and an aim settling ever closer on its target move no one a visible
    // bit, yet written they would wake the body at every frame: a standing person would never sleep.
    const bool still = onFeet && animState != AnimState::WallClimb && AtRest(v, input.camMove);
    if (still) v = Vec3{0.f};
    // The clip's own turn composed after the aim turn, so aiming bodies do turn.
    const engine::Quat turn = a->deltaRotation() * aimTurn;
    if (!still || !WithinTurn(turn, kStillTurnDegrees)) rbody->SetRotation(m::Normalize(turn * rbody->Rotation()));
    if (onFeet) rbody->SetVelocity(v);
    isAiming = (animState == AnimState::MoveAim || animState == AnimState::FlyAim) && input.attackState &&
               input.attackState->RangedAttackState == RangedAttackState::Shoot;
}

// ---------------------------------------------------------------------------------------------
// Other operations

bool AnimationController::CanShootInCurrentState() const {
    if (ropeIsActive || animState == AnimState::WallClimb) return false;
    // In flight or in water the ground does not matter; otherwise the body has to stand on it.
    return isSuperFlying || Swimming() || AnimOnGround;
}

bool AnimationController::NeedSpeedCheckInCurrentState() const {
    // Only while no vehicle entry or exit runs: a body seated or parented is not knocked down.
    return !UseSuperFly && !useSuperheroLandings && !useRope && AnimOnGround && !isGetinOutState;
}

bool AnimationController::NeedCollisionCheckInCurrentState() const {
    // Swinging on the rope and gliding bring contacts that are part of the move, and flight is
    // exempt when its setting says so.
    if (ropeIsActive || gliding) return false;
    return !(isSuperFlying && RDCollInvulOnFly);
}

void AnimationController::SetHasWall(bool v) {
    // The camera is switched at a change alone, and only for the player's body.
    if (v == hasWall_) return;
    hasWall_ = v;
    if (isPlayer)
        if (CameraManager* cm = CameraManager::Instance())
            if (auto* mode = cm->GetCurrentCameraMode()) mode->SetCameraConfigMode(v ? "WallClimb" : "Default");
}

void AnimationController::ResetDrag() {
    if (rbody) rbody->SetDrag(defaultDrag);
}

void AnimationController::SetCapsuleUpright() {
    if (!capsule) return;
    capsule->SetDirection(1);
    // The full height returns at once, while ScaleCapsule would ease back to it over several
    // steps.
    capsule->SetHeight(originalHeight);
    capsule->SetCenter({0.f, originalHeight * 0.5f, 0.f});
}

void AnimationController::Reset() {
    if (input.attackState) input.attackState->Aim = false;
    input.crouch = input.jump = input.die = input.shootRope = false;
    input.laser = input.flame = input.webthrow = input.ballonthrow = input.bubblethrow = false;
    AnimOnGround = true;
    // This has to come before the state is replaced: ClimbEnd turns the collider and gravity back
    // on, and the test would no longer see the climb afterwards.
    if (animState == AnimState::Obstacle) ClimbEnd();
    animState = defAnimState;
    SetHasWall(false);
    liftElapsed = -1;
    forwardAmount = turnAmount = strafeAmount = 0;
    velocity = Vec3{0.f};
    prevFallVelocity = Vec3{0.f};
    // The sensor is told as well as the field, so that the Move at the end starts from a body on
    // its ground.
    if (Character::SurfaceSensor* s = SurfaceSensor.Get()) s->SetAboveGround(true);
    ropeIsActive = false;
    ropeState = RopeShootState::Default;
    if (RopeNamespace::Rope* line = rope.Get()) line->Disable();
    // Knocked down or back from death: off the board.
    if (isPlayer && CharacterPropsController::instance)
        if (CharacterPropsController::instance->isSkating || CharacterPropsController::instance->Mounting())
            CharacterPropsController::instance->PropHandles(false);
    // Flight and glide end with their own steps: drag, immunities, buttons, upright capsule.
    if (isSuperFlying) StopSuperFlying();
    if (gliding) SetGliding(false);
    // Move writes to the member record, so it gets a copy and its argument stays apart from what
    // it changes.
    const Input copy = input;
    Move(copy);
}

void AnimationController::ClimbStart() {
    // The time starts the watchdog in UpdateAnimState. Gravity and collider go off so that the
    // body can pass over the edge without being pushed back or falling.
    startClimbEvent = true;
    climbStartedAt = engine::Time::Now();
    if (rbody) SetUseGravity(false);
    if (coll) coll->SetEnabled(false);
}

void AnimationController::ClimbEnd() {
    startClimbEvent = false;
    climbStartedAt = -1;
    // A call that comes when the obstacle state is already over leaves the newer state alone and
    // still restores gravity and the collider.
    if (animState == AnimState::Obstacle) animState = defAnimState;
    if (rbody) SetUseGravity(true);
    if (coll) coll->SetEnabled(true);
}

void AnimationController::GetInOutVehicle(int vehicleType, bool isGettingIn, bool force, bool isLeft, bool jump,
                                          bool jumpInAir) {
    engine::Animator* a = MainAnimator.Get();
    if (!a) return;
    // Enabled first, so that the values and the trigger below reach a running animator.
    a->SetEnabled(true);
    a->SetInteger("VehicleType", vehicleType);
    a->SetBool("CharacterLeftFromVehicle", isLeft);
    a->SetBool("JumpOut", jump);
    a->SetBool("ForceGet", force);
    // A trigger the other way left pending would undo this one on the next update.
    if (isGettingIn) {
        a->ResetTrigger("GetOut");
        a->SetTrigger("GetIn");
        return;
    }
    a->ResetTrigger("GetIn");
    a->SetTrigger("GetOut");
    if (jumpInAir) a->SetBool("OnGround", false);
}

void AnimationController::ExitAnimEnd() {
    // A second call, or one without an entry or exit under way, changes nothing. Clearing the flag
    // also lets OnAnimatorMove move the body again.
    if (!isGetinOutState) return;
    isGetinOutState = false;
    if (coll) coll->SetEnabled(true);
}

}  // namespace Game::Character::CharacterController
