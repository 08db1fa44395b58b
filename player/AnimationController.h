#pragma once
// The locomotion and animation controller of a humanoid body. It sits on the body's object next
// to the rigid body, the capsule, the animator and the surface sensor. Once per physics step the
// driver (the player, a steering component) hands it an input record through Move; it turns
// that into a state, a working velocity, turning, capsule scaling and the animation parameters.
// On the ground the horizontal motion comes from the animation's root motion (OnAnimatorMove,
// once per frame after the animator); in the air from the working velocity and gravity.
//
// Step order inside Move: state, look point and velocity read, input conversion and turning,
// ground check and friction, airborne or grounded velocities, animation parameters, write-back.
// The controller's own step hook (FixedUpdate) runs before the driver's step: its gravity rule
// is then settled by the ground check of the same step.
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "player/AnimState.h"
#include "player/AttackState.h"
#include "player/Multicast.h"
#include "player/ObstacleHelper.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class CapsuleCollider;
class Collider;
class PhysicMaterial;
class Rigidbody;
class Text;
}  // namespace engine

namespace RopeNamespace {
class Rope;
}

namespace Game::Character {
class Player;
class Human;
class SurfaceSensor;
}  // namespace Game::Character

namespace Game::Character::CharacterController {

class ClimbingSensors;

class AnimationController : public engine::Behaviour {
public:
    // The per-step input record.
    struct Input {
        engine::Vec3 camMove{0.f};    // world move wish, length <= 1
        engine::Vec3 inputMove{0.f};  // raw stick: x sideways, y forward
        engine::Vec3 lookPos{0.f};
        bool crouch = false;
        bool jump = false;
        bool die = false;
        bool reset = false;
        bool smoothAimRotation = false;
        bool aimTurn = false;
        bool sprint = false;
        bool shootRope = false;
        bool fly = false;
        bool laser = false, flame = false, webthrow = false, ballonthrow = false, bubblethrow = false;
        // The body's shared attack record; none counts as not aiming and not attacking.
        AttackState* attackState = nullptr;
        // The time this record stands for; 0 is the current update's step. A driver that moves a
        // far body every few frames hands over the time gathered since its last record.
        float stepTime = 0.f;
    };

    struct LookAtWeights {
        float weight = 1.f, bodyWeight = 0.2f, headWeight = 2.5f, eyesWeight = 0.f, clampWeight = 0.5f;
    };

    struct AdvancedSettings {
        float stationaryTurnSpeed = 180.f;
        float movingTurnSpeed = 360.f;
        float headLookResponseSpeed = 2.f;
        float crouchHeightFactor = 0.6f;
        float FlyHeightFactor = 1.2f;
        float crouchChangeSpeed = 4.f;
        float autoTurnThresholdAngle = 100.f;
        float autoTurnSpeed = 2.f;
        std::shared_ptr<engine::PhysicMaterial> zeroFrictionMaterial;
        std::shared_ptr<engine::PhysicMaterial> highFrictionMaterial;
        float jumpRepeatDelayTime = 0.25f;
        float runCycleLegOffset = 0.2f;
        uint32_t GroundLayerMask = 0;
        float groundStickyEffect = 1.f;
        float climbVelocityLow = 1.f, climbVelocityMedium = 1.f, climbVelocityHigh = 1.f;
        float wallClimbDistanceLow = 0.6f, wallClimbDistanceMedium = 0.6f, wallClimbDistanceHigh = 0.6f;
        LookAtWeights IdlelookAtWeights, AimlookAtWeights, FlyAimlookAtWeights;
        float DefaultSpeedMult = 1.f;
        float UnderWaterSpeedMult = 0.5f;
    };

    enum class RopeShootState { FlyStarting = 0, DragStarting = 1, Flying = 2, Default = 3 };

    using Jumping = Multicast<>;
    using OnFallImpact = std::function<void(engine::Vec3)>;
    using SuperFlyDelegate = Multicast<>;

    // --- tuning ---
    float jumpPower = 12.f;
    float airSpeed = 6.f;
    float superheroAirSpeed = 5.f;
    float superheroFastAirSpeed = 10.f;
    float airControl = 2.f;
    float gravityMultiplier = 1.f;
    float moveToSprintMultiplier = 0.8f;
    float moveSpeedMultiplier = 1.f;
    float animSpeedMultiplier = 1.f;
    // Applied once to the grounded root-motion speed while sprinting.
    float sprintSpeedMultiplier = 1.1f;
    AdvancedSettings advancedSettings;
    uint32_t ObstaclesLayerMask = 0;
    engine::Weak<engine::Animator> MainAnimator;
    engine::Weak<Character::SurfaceSensor> SurfaceSensor;
    bool useIKLook = true;
    bool EnableClimbWalls = false;
    // A character riding a board or a small bicycle: while above 0 the body rolls along its
    // facing at this speed instead of walking on the clips.
    float RideSpeed = 0.f;
    float ClimbingForwardSpeed = 5.f;
    engine::Weak<ClimbingSensors> climbingSensors;
    float JumpOffTheWallForce = 500.f;
    float climbDotParameter = 0.5f;
    bool useRope = false;
    bool useSuperheroLandings = false;
    // The rope: what it flies to, what it pulls, and what it never passes through.
    uint32_t WallsLayerMask = 0, DoNotShootThroughThisLayerMask = 0, DragLayerMask = 0;
    float maxRopeXZDistance = 100.f;
    float ropeStartForce = 1000.f;
    float ropeForce = 800.f;
    float flyStartDelay = 0.4f;
    float dragDelay = 0.5f;
    float ropeExpandTime = 0.2f;
    float ropeStraighteningTime = 0.2f;
    float dragVerticalSpeedComponent = 5.f;
    engine::Vec3 targetOffset{0.f, 1.f, 0.f};
    float cooldownTime = 1.f;
    float StaminaCost = 10.f;
    engine::Weak<RopeNamespace::Rope> rope;
    std::vector<engine::Weak<engine::GameObject>> ShootRopeButtons;
    engine::Weak<engine::GameObject> SprintButton;
    bool useGravityMults = false;
    float jumpGravityMultiplier = 1.f, fallGravityMultiplier = 1.f;
    float MaxFallSpeed = 110.f;
    float jumpToFallSpeed = 3.f;
    float fallToGlideSpeed = 10.f, MinHeightForGlide = 5.f;
    bool UseSuperFly = false;
    bool KeepFlyingAfterRagdoll = true;
    bool RDExpInvulOnFly = false, RDCollInvulOnFly = false;
    bool UseRopeWhileFlying = false;
    float MaxHigh = 100.f, OverHighDamagePerTic = 25.f;
    // Super flight.
    std::vector<engine::Weak<engine::GameObject>> FlyInputs;
    float FlyInputsCD = 1.f;
    double FlyInputsCDstart = 0;
    float MaxAngleNearTheGround = 5.f;
    float SuperFlySpeed = 10.f, SuperFlyBackwardsSpeed = 5.f, SuperFlyStrafeSpeed = 5.f, SuperFlySprintSpeed = 30.f;
    float FlyRotationLerpMult = 10.f;
    engine::Weak<engine::GameObject> sprintEffect;
    // The ground smash: a melee attack becomes an explosion at the feet while a template is set.
    engine::Weak<engine::GameObject> SmashPrefab;
    engine::Vec3 SmashOffset{0.f, 0.f, 1.f};
    static constexpr float MaxmaxHeightObstacle = 3.f;
    static constexpr float ExitTimeMultipler = 0.7f;
    static constexpr int BaseLayer = 0;

    // --- notifications ---
    Jumping JumpEvent;
    OnFallImpact OnFallImpactCallback;
    SuperFlyDelegate StartSuperFlyEvent, StopSuperFlyEvent;

    AnimationController();

    // --- set-up ---
    void Initialization();
    void ComponentInitialize();
    void InicializeWithoutDestroyChildAnimator() { ComponentInitialize(); }
    void SetUpAnimator();
    void SetAnimator(engine::Animator* animator);
    void UpdatePlayerStats();

    // --- glide and super flight ---
    void ManageSuperFlying();
    void StartSuperFlying();
    void StopSuperFlying();
    void SetGliding(bool setGliding);
    bool EnoughHeightForGlide() const;
    bool IsGliding() const { return gliding; }
    void SuperFlyMovement(const engine::Vec3& lookDelta);
    // Toggles the buttons at most once per cooldown; returns the new start of the cooldown.
    static double SwitchButtonsState(std::vector<engine::Weak<engine::GameObject>>& buttons, double cdStartTime, float cd);
    static void AutoResetButtonsState(std::vector<engine::Weak<engine::GameObject>>& buttons, double cdStartTime, float cd);
    void SetCapsuleToVertical();
    void SetCapsuleToHorizontal();
    void SetCollisionInvulStatus(bool status);
    void SetExplosionInvulStatus(bool status);
    void ResetCollisionNormal();
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    // Speeds of super flight after the player's stats (forward, backwards, strafe, sprint).
    float FlySpeed() const { return superFlySpeed; }
    float FlyBackwardsSpeed() const { return superFlyBackwardsSpeed; }
    float FlyStrafeSpeed() const { return superFlyStrafeSpeed; }
    float FlySprintSpeed() const { return superFlySprintSpeed; }
    double MetresFlown() const { return metresFlown; }
    void GenerateAnimatorHashes();

    // --- per step ---
    void Move(const Input& in);
    void Reset();

    // Pure rules, exposed for the driver and for checks.
    static AnimState NextAnimState(AnimState current, AnimState fallback, bool die, bool crouch, bool aim, bool reset,
                                   bool superFlying);
    struct MoveAmounts {
        float forward = 0, strafe = 0, turn = 0;
        engine::Vec3 camMove{0.f};
        engine::Vec3 inputMove{0.f};
    };
    // The input conversion for a body facing `bodyRotation`.
    static MoveAmounts ConvertMoveInput(const engine::Vec3& camMove, const engine::Vec3& inputMove, bool sprint,
                                        bool aim, bool superFlying, const engine::Quat& bodyRotation,
                                        float moveToSprintMultiplier = 0.8f);

    // --- properties ---
    AnimState CurAnimState() const { return animState; }
    AnimState DefAnimState() const { return defAnimState; }
    bool IsWallClimbing() const { return animState == AnimState::WallClimb; }
    bool IsRopeFlying() const { return ropeIsActive; }
    bool CanStartSuperFly() const { return animState != AnimState::WallClimb && !ropeIsActive; }
    bool CanShootInCurrentState() const;
    bool NeedSpeedCheckInCurrentState() const;
    bool NeedCollisionCheckInCurrentState() const;
    bool IsGettingInOrOut() const { return isGetinOutState; }
    bool FlyNearWalls() const { return flyNearWalls; }
    bool hasWall() const { return hasWall_; }
    void SetHasWall(bool v);
    bool IsAming() const { return isAiming; }
    float GetForwardAmount() const { return forwardAmount; }
    float GetStrafeAmount() const { return strafeAmount; }
    float GetTurnAmount() const { return turnAmount; }
    bool OnGround() const { return AnimOnGround; }
    bool IsSuperFlying() const { return isSuperFlying; }
    float AirSpeed() const { return airSpeed; }
    void SetAirSpeed(float s) { airSpeed = s; }
    engine::GameObject* lookTarget() const { return lookTarget_.Get(); }
    void SetLookTarget(engine::GameObject* t) { lookTarget_ = t; }
    const Input& CurrentInput() const { return input; }
    const engine::Vec3& WorkingVelocity() const { return velocity; }
    engine::Vec3 PrevFallVelocity() const { return prevFallVelocity; }
    double LastAirTime() const { return lastAirTime; }
    engine::Rigidbody* Body() const { return rbody; }
    engine::CapsuleCollider* Capsule() const { return capsule; }
    float OriginalHeight() const { return originalHeight; }
    void ResetDrag();
    // The capsule upright at its original size (the driver's enable step).
    void SetCapsuleUpright();

    // --- obstacles and wall climbing ---
    void CheckForObstacles();
    bool CanClimb() const;
    const Obstacle& CurrentObstacle() const { return obstacle; }
    int ClimbTriggerHash() const { return climbTriggerHash; }
    void WallClimbCheck();
    void CheckClimbSensors();
    void JumpOffTheWall();
    void FaceWall(const engine::Collision& collision);
    bool IsClimbAngle(const engine::Vec3& normal) const;
    const engine::Vec3& GetWallNormal() const { return WallNormal; }
    bool IsLiftingOverTheTop() const { return tweening; }
    bool ReverseTurn() const { return reverseTurn; }
    // --- rope ---
    void HandleRopeStage();
    void ShootRope();
    void RopeFlyReshoot();
    void BeginRopeFlyStage();
    void BeginDragStage();
    void RopeFlyStart();
    void RopeFlying();
    void RopeFlyCancel();
    void RopeFlyFinish();
    void Drag();
    void Push(engine::Rigidbody* body, float directionMultiplier, float upMultiplier, const engine::Vec3& offset);
    bool RopeAnimationsFinished() const;
    // d - 0.01 d^2 - 1: the pull's strength over the distance, negative beyond about 99.
    static float ForceScale(float distance);
    static bool LayerInLayerMask(int layer, uint32_t mask) { return layer >= 0 && layer < 32 && (mask >> layer) & 1u; }
    // The aim ray's length for a horizontal reach, whatever the pitch of `direction`.
    static float RopeRayLength(const engine::Vec3& direction, float maxXZDistance);
    void HideShowButtons();
    void ActivateObjectWithDelay(engine::GameObject* obj, float delay);
    RopeShootState RopeState() const { return ropeState; }
    const engine::RaycastHit& RopeTarget() const { return ropeTarget; }
    engine::Vec3 TargetDirection() const;
    float TargetDistance() const;
    int RopeShots() const { return ropeShots; }
    // Riding a ride-on prop (the player's prop controller).
    bool Skating() const;

    // --- hero powers ---
    // Template names of the effects: laser, flame, web, balloon, bubble.
    std::vector<std::string> Effects;
    std::vector<engine::Weak<engine::GameObject>> SpawnPoints;  // same order
    std::vector<engine::Weak<engine::GameObject>> Parents;      // laser and flame beams
    engine::Color color{1.f, 0.6f, 0.2f, 1.f};
    engine::Weak<engine::GameObject> overlapSpherePoint;
    static constexpr float BeamSeconds = 4.5f;
    static constexpr float ThrowSeconds = 1.5f;
    static constexpr float ThrowCooldown = 30.f;
    void OnLaserHandle();
    void OnFlameHandle();
    void OnWebthrowHandle();
    void OnBallonthrowHandle();
    void OnBubblethrowHandle();
    void LaserEffectThrow();
    void FlameEffectThrow();
    void WebthrowEffectThrow();
    void BallonthrowEffectThrow();
    void BubblethrowEffectThrow();
    void WebSpawn();
    void Timer();
    // "m:s" of a cooldown, no padding (0:29, 0:5).
    static std::string CooldownText(float seconds);
    bool IsLaser() const { return isLaser; }
    bool IsFlame() const { return isFlame; }
    bool IsThrowing() const { return isWebthrow || isBallonthrow || isBubblethrow; }
    bool IsNetReady() const { return isNetReady; }
    bool IsBallonReady() const { return isBallonReady; }
    bool IsBubbleReady() const { return isBubbleReady; }
    float NetTime() const { return netTime; }
    engine::GameObject* Particle() const { return particle.Get(); }
    int PowersUsed() const { return powersUsed; }
    // Event of the smash clip: the explosion in front of the feet.
    void Smash();
    bool HasRobotInFront() const;
    int Smashes() const { return smashes; }

    // Vaults and wall captures so far.
    int Climbs() const { return climbs; }
    void OnCollisionStay(const engine::Collision& collision) override;

    // Vault events from the climb clips; also ends a vault that death or a cut interrupted.
    void ClimbStart();
    void ClimbEnd();
    // The vehicle exit steps used by the body's own paths (resurrection).
    void ExitAnimEnd();
    // The seat animations: "GetIn" or "GetOut" for a vehicle kind (its `VehicleType` number),
    // with the door side and whether the exit is a jump.
    void GetInOutVehicle(int vehicleType, bool isGettingIn, bool force, bool isLeft, bool jump, bool jumpInAir);

    // --- hooks ---
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnAnimatorMove() override;
    void OnAnimatorIK(int layer) override;

    static void RegisterOperations();

private:
    // Steps of Move.
    void UpdateAnimState();
    void ConvertMoveInput();
    void TurnTowardsCameraForward();
    void ScaleCapsule();
    void ApplyExtraTurnRotation();
    void AnimOnGroundCheck();
    bool ShouldStickToTheGround() const;
    void SetFriction();
    void SetSkateBoardMoving(bool isSkateBoardMoving);
    void HandleGroundedVelocities();
    void HandleAirborneVelocities();
    bool CanJump() const;
    void JumpTakeOff();
    void UpdateAnimator();
    void WriteVelocityBack();
    bool Swimming() const;
    bool Aiming() const { return input.attackState && input.attackState->Aim; }
    void TurnBody(float degrees);
    void SetUseGravity(bool g);
    // The step of the record being carried out (see Input::stepTime), else the update's.
    float StepTime() const;
    float moveStep_ = 0.f;

    // Run-time state.
    Input input;
    AnimState animState = AnimState::Move;
    AnimState defAnimState = AnimState::Move;
    bool AnimOnGround = false;
    engine::Vec3 velocity{0.f};
    float forwardAmount = 0, turnAmount = 0, strafeAmount = 0;
    int turnAnimMult = 1;
    engine::Vec3 lookPos{0.f};
    engine::Weak<engine::GameObject> lookTarget_;
    bool isPlayer = false;
    engine::Weak<Player> player;
    engine::Weak<Human> human;
    engine::Rigidbody* rbody = nullptr;
    engine::Collider* coll = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    float originalHeight = 2.f;
    float defaultDrag = 1.f;
    bool isSuperFlying = false;
    bool ropeIsActive = false;
    RopeShootState ropeState = RopeShootState::Default;
    engine::RaycastHit ropeTarget;
    engine::Weak<engine::GameObject> ropeTargetObject;
    double ropeStartTime = 0;
    double cooldownStartTime = -1e9;
    engine::Vec3 movingTargetOffset{0.f};
    float activateTimer = 0;
    int ropeShots = 0;
    bool hasWall_ = false;
    bool gliding = false;
    bool flyNearWalls = false;
    bool flyCameraEnabled = false;
    bool resetNearWalls = false;
    engine::Vec3 collisionNormal{0.f};
    float superFlySpeed = 10.f, superFlyBackwardsSpeed = 5.f, superFlyStrafeSpeed = 5.f, superFlySprintSpeed = 30.f;
    double metresFlown = 0;
    bool isGetinOutState = false;
    double lastAirTime = 0;
    engine::Vec3 prevFallVelocity{0.f};
    float FUCounts = 0;
    bool isAiming = false;
    bool meleePerformed = false;
    float fistsAttackSpeedMultipler = 1.f, meleeWeaponAttackSpeedMultipler = 1.f;
    Obstacle obstacle;
    engine::Vec3 obstacleVelocity{0.f};
    float climbVelocity = 1.f;
    engine::Quat obstacleTurnFrom{1.f, 0.f, 0.f, 0.f}, obstacleTurnTo{1.f, 0.f, 0.f, 0.f};
    float obstacleTurnLeft = 0.f;
    engine::Vec3 WallNormal{0.f};
    bool tweening = false;
    bool reverseTurn = false;
    engine::Vec3 liftFrom{0.f}, liftTo{0.f};
    float liftElapsed = -1.f;
    int climbs = 0;
    bool isLaser = false, isFlame = false, isWebthrow = false, isBallonthrow = false, isBubblethrow = false;
    float netTime = 0, ballonTime = 0, bubbleTime = 0;
    bool isNetReady = false, isBallonReady = false, isBubbleReady = false;
    engine::Weak<engine::GameObject> particle;
    int powersUsed = 0;
    int smashes = 0;
    bool PowerRefused(bool ignoreBubble) const;
    void FacePowerAim();
    void ShowCrosshair(bool show);
    void BeamThrow(int index, bool& running, const char* endCall);
    void StartThrow(bool& ready, float& cooldown, bool& running, const char* endCall);
    void TickPower(bool& ready, float& cooldown, engine::Text* text);
    bool fistsForWall = false;
    void StepClimbMotions();
    bool climbTrigger = false;
    int climbTriggerHash = 0;
    bool startClimbEvent = false;
    double climbStartedAt = -1;
    bool sprintEffectShown = false;
    bool initialized = false;
    bool prevOnGroundForAnim = false;

    // Parameter keys.
    struct Keys {
        int Forward, Turn, Strafe, StrafeDir, Crouch, OnGround, Jump, JumpLeg, Stamina, Sprint, IsMoving, IsOnWater,
            IsFlying, Flying, Gliding, NearWall, UseSuperheroLandings, GroundedSpeedMultiplier, Reset, Die, ClimbLow,
            ClimbMedium, ClimbHigh, DoMelee, Melee, MeleeWeaponType, MeleeWeaponAttackSpeed, DoSmash,
            RangedWeaponShoot, RangedWeaponRecharge, RangedWeaponType, Grounded;
    } keys{};
    // The keys' places in an animator's parameters (-1: it has none of that name), as of its
    // parameters' version: the animator parameters are set by place every step.
    struct KeyPlaces {
        const engine::Animator* animator = nullptr;
        uint64_t version = 0;
        Keys at{};
    } places_;
    const Keys& PlacesIn(const engine::Animator& a);
};

}  // namespace Game::Character::CharacterController
