#pragma once
// The user's body. Every physics step it reads the input hub's slots, spends and refills
// stamina, regenerates health, makes a camera-relative move wish, picks the movement state and
// the camera's config mode for it, and hands one input record to its locomotion controller. It
// also turns falls into damage, keeps the flight ceiling, and swims and drowns.
#include "engine/math/Types.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "player/Human.h"
#include "player/Multicast.h"
#include "player/StatsManager.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Collider;
class Rigidbody;
}  // namespace engine

namespace Game::Vehicle {
class DrivableVehicle;
}
namespace Game::Enemy {
class DriverStatus;
}

namespace Game::Character {

class InputManager;
class SurfaceSensor;

class Player : public Human {
public:
    static constexpr float FallVelocityTreshhold = 10.f;
    static constexpr float MoveToCarTimeout = 10.f;
    static constexpr float BlocketMoveToCarSpeed = 7.f;
    static constexpr float StaminaRefillDelayTimeout = 1.5f;
    static constexpr float RangeToStop = 15.f;
    static constexpr float DistanceForDoor = 0.5f;
    static inline int smallDynamicLayerNumber = -1;

    enum class MoveState : int { Default = 0, Aim = 1, Crouch = 2, Sprint = 3, Fly = 4, FlySprint = 5, FlyAim = 6 };

    struct Inputs {
        bool crouch = false;
        engine::Vec2 moveInput{0.f};
        bool sprint = false, reset = false, jump = false, shootRope = false, fly = false;
        bool laser = false, flame = false, webthrow = false, ballonthrow = false, bubblethrow = false;
    };

    using PlayerEnableDisableDelegate = Multicast<>;

    Stats::StatsManager stats;
    // The heavy-breathing loop played while stamina is low.
    engine::Weak<engine::AudioSource> StaminaAduioSource;
    bool WalkByDefault = false;
    bool MoveToCar = false;
    float StaminaPerSprint = 0.4f;
    float StaminaPerFlySprint = 0.4f;
    float StaminaPerSwim = 0.4f;
    float StaminaPerJump = 5.f;
    float StaminaRefillDelay = 1.5f;
    // A super landing sets off this pooled blast at the landing point + offset (the super-landing
    // item switches it).
    bool UseSuperLandingExplosion = false;
    engine::Weak<engine::GameObject> LandingExplosionPrefab;
    engine::Vec3 LandingExplosionOffset{0.f, 0.03f, 0.f};
    float TriggerSpeed = 5.f;
    engine::Vec3 TriggerSpeedMults{0.f, 1.f, 0.f};
    // The flight loop's clips; the default model's list is the one played.
    std::vector<std::shared_ptr<engine::AudioClip>> FlySounds;
    PlayerEnableDisableDelegate PlayerDisableEvent, PlayerEnableEvent;

    Player();
    // The scene's player body (the last one created), none when it is gone.
    static Player* Current() { return current_.Get(); }
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void Initialization(bool setUpHealth) override;
    void UpdateStats(bool resetCurrent);
    void UpdateOnFallImpact();
    void ChangeStaminaForJump();
    void ResetMoveState();
    void ResetRotation();
    void AddHealth(float amount);
    void Resurrect() override;
    void OnDie(DamageType damageType) override;
    void OnDieAction(bool notDie);
    void OnDieSpecific() override;
    // Ends a ragdoll in use at once (model switches).
    void ResetRagdoll();
    // Asked on some respawns; the hero keeps its weapons.
    void LoseCurrentWeapon() {}
    // Moves the body and its physics to a respawn point, standing still.
    void PlaceAt(const engine::Vec3& position, const engine::Quat& rotation);
    void DropPickup() override {}
    void Swim() override;
    void Footsteps() override;
    void OnCollisionSpecific() override;
    void VelocityCheck() override;
    void ReplaceOnRagdoll(bool canWakeUp, bool isDrowning = false) override;
    using Human::ReplaceOnRagdoll;
    void WakeUpFromRagdoll() override;

    // --- reads ---
    bool IsFlying() const { return defMoveState == MoveState::Fly; }
    bool IsSprinting() const { return state == MoveState::Sprint || state == MoveState::FlySprint; }
    bool ToHighToFly() const;
    engine::Vec3 LookVector() const;
    MoveState CurrentMoveState() const { return state; }
    bool IsShooting() const { return isShooting; }
    bool IsInVehicle() const { return inVehicle; }
    bool IsPlayerBody() const override { return true; }
    void SetInVehicle(bool v) { inVehicle = v; }
    bool CheckSwiming() const;
    bool CheckDrowning();

    // --- vehicles: the body's side of getting in and out ---
    engine::Weak<engine::GameObject> CarToMove;
    float MoveToCarTimer = 0.f;
    // What blocks a door (the full exit test): walls, buildings and other vehicles.
    uint32_t BlockedLayerMask = (1u << engine::PhysicsLayer::SimpleStaticObject) |
                                (1u << engine::PhysicsLayer::ComplexStaticObject) |
                                (1u << engine::PhysicsLayer::BigDynamic);
    // The pooled seat status placed at the driver's seat while driving.
    engine::Weak<engine::GameObject> DriverStatusPrefab;
    engine::Weak<Game::Enemy::DriverStatus> InitiatedDriverStatus;
    Multicast<bool> PlayerGetInOutVehicleEvent;
    // Gets in (isInOut) or out; `crash` leaves without the exit animation.
    void GetInOutVehicle(bool isInOut, bool force, Vehicle::DrivableVehicle* vehicle, bool crash);
    void EnterToVehicleInstantly(Vehicle::DrivableVehicle* vehicle);
    void ForcedOutOfTheVehicle(const engine::Vec3& offset, Vehicle::DrivableVehicle* vehicle);
    void JumpOutFromVehicle(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll, bool lookOnVehicleFirst,
                            bool jumpInAir, bool revertYRotateOnFinish, Vehicle::DrivableVehicle* vehicle);
    void ProceedDriverStatus(Vehicle::DrivableVehicle* vehicle, bool isGettingIn, float delayedActivateTime);
    // Moves the body by `offset` at the end of the frame.
    void ApplyOffset(const engine::Vec3& offset);

    // The pure rules of the step, exposed for checks.
    struct MoveStateRule {
        MoveState state;
        MoveState defMoveState;
        bool needToSwitchDefMoveState;
        double moveStateSwitchTime;
    };
    static MoveStateRule NextMoveState(MoveState current, MoveState defMoveState, bool needToSwitch,
                                       double moveStateSwitchTime, double now, bool sprint, bool flyPressed,
                                       bool aim, bool crouch, bool onGround, bool superFlyAllowed,
                                       bool canStartSuperFly);
    static const char* ConfigModeFor(MoveState state, const AttackState& attack);
    static float FallDamage(float fallSpeed, float mass);
    // The flight loop's pitch and volume at a speed (the larger input amount) and a height.
    struct FlightSoundLevel {
        float pitch;
        float volume;
    };
    static FlightSoundLevel FlightSoundFor(float speed, float height, float maxHigh, float gameVolume);
    void LandingExplosion();
    bool FlyingSound() const { return flyingSound; }

    // --- summary figures ---
    double MetresOnFoot() const { return metresOnFoot; }
    int Jumps() const { return jumps; }
    int Landings() const { return landings; }
    double MetresSwum() const { return metresSwum; }
    // Times the body came out of the water onto firm ground after swimming.
    int TimesAshore() const { return timesAshore; }
    float LowestClearance() const { return lowestClearance; }
    double FlightSoundSeconds() const { return flightSoundSeconds; }
    int SuperLandings() const { return superLandings; }
    int LandingExplosions() const { return landingExplosions; }

    // The physics step's parts, for checks with scripted input.
    void SetInputs(const Inputs& in) { scripted = true, inputs = in; }
    void ClearScriptedInputs() { scripted = false; }
    float CurrentStamina() const { return stats.stamina.Current; }
    // Stamina help offers asked for so far (once each time stamina drops below a jump's cost).
    int StaminaOffers() const { return staminaOffers; }

private:
    // Seated, the body rests kinematic with its collider off; `shown` keeps it in sight (open
    // seats), else it is carried hidden (closed cabins).
    void SetSeated(bool seated, bool shown = true);
    engine::Routine JumpOut(engine::Weak<Vehicle::DrivableVehicle> vehicle, float animationTimeLength,
                            bool isReplaceOnRagdoll, bool canWakeUp, bool revertYRotateOnFinish);
    void ReadInputs();
    void ProceedStamina();
    void OnFallImpact(engine::Vec3 velocity);
    void OnFallImpactSuperhero(engine::Vec3 velocity);
    void ApplyMoveState();
    void TrackDistance();

    static inline engine::Weak<Player> current_;
    engine::Rigidbody* rigidbody = nullptr;
    engine::Weak<engine::Collider> collider;
    engine::Weak<SurfaceSensor> surfaceSensor;
    Inputs inputs;
    bool scripted = false;
    engine::Vec3 lookPos{0.f};
    engine::Vec3 camForward{0.f, 0.f, 1.f};
    engine::Vec3 move{0.f};
    MoveState state = MoveState::Default;
    MoveState defMoveState = MoveState::Default;
    bool needToSwitchDefMoveState = false;
    double moveStateSwitchTime = -1;
    bool nearWalls = false;
    bool flyingSound = false;
    bool isShooting = false;
    bool inVehicle = false;
    bool walkHeld = false, aimHeld = false, fireHeld = false;
    bool prevResetHeld = false;
    bool prevFlyHeld = false;
    bool staminaOfferAsked = false;
    int staminaOffers = 0;
    uint64_t jumpHandle = 0;
    bool initialized = false;
    // Summary figures.
    double metresOnFoot = 0;
    double metresSwum = 0;
    int timesAshore = 0;
    bool swamSinceAshore = false;
    int jumps = 0;
    int landings = 0;
    float lowestClearance = 1e9f;
    double flightSoundSeconds = 0;
    int superLandings = 0;
    int landingExplosions = 0;
    engine::Vec3 lastTracked{0.f};
    bool tracking = false;
};

}  // namespace Game::Character
