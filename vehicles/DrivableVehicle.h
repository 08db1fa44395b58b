#pragma once
// The root of every vehicle that can be entered. Parked or driven by the traffic it is a plain
// body; the player's drive borrows a pooled controller and gives it back on leaving. It owns the
// collision damage rule, the impact sounds, the deep-water test and its removal once it is left
// outside the active sectors.
#include "core/IInitable.h"
#include "core/SlowUpdateProc.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "vehicles/VehicleType.h"

#include <memory>
#include <vector>

namespace engine {
class BoxCollider;
class Material;
class Renderer;
class Rigidbody;
class WheelCollider;
struct Collision;
}  // namespace engine
namespace Game::Character {
class HitEntity;
}
namespace Game::Enemy {
class DriverStatus;
}

namespace Game::Vehicle {

class VehicleController;
class VehicleSound;
class VehicleSource;
class VehicleSpecific;
class VehicleStatus;

enum class VehicleDoor { LeftDoor = 0, RightDoor = 1 };

class DrivableVehicle : public engine::Behaviour, public IInitable {
public:
    struct VehiclePointsContainer {
        engine::Weak<engine::GameObject> CenterOfMass;
        engine::Weak<engine::GameObject> DriverPosition;
        engine::Weak<engine::GameObject> TrafficDriverPosition;
        // 0 and 1 the two sides, 2 the pulled-out exit, 3 the car-jack approach, 4 the dead
        // driver's exit.
        std::vector<engine::Weak<engine::GameObject>> EnterFromPositions;
        engine::Weak<engine::GameObject> JumpOutPosition;
        engine::Weak<engine::GameObject> leftHandIkPoint;
        engine::Weak<engine::GameObject> rightHandIkPoint;
    };

    static constexpr float MaxSpeedToEnter = 20.f;
    static constexpr float MagicConstant = 0.083f;
    static constexpr float BrakeTorqueOnStart = 10.f;
    static constexpr float relativeSpeedForStrongHit = 30.f;
    static constexpr float relativeSpeedForHitSmallDynamic = 7.f;
    static constexpr float relativeSpeedForHitBigDynamic = 2.f;

    // Active while nobody drives the vehicle.
    engine::Weak<engine::GameObject> VehicleSubstrateColider;
    engine::Weak<engine::GameObject> Wheels;
    // The pooled driving controller's template; required.
    engine::Weak<engine::GameObject> VehicleControllerPrefab;
    // The pooled interior's template.
    engine::Weak<VehicleSpecific> VehicleSpecificPrefab;
    engine::Weak<VehicleSound> SoundsPrefab;
    // The low-detail exterior, shown while no controller is attached.
    engine::Weak<engine::GameObject> SimpleModel;
    // Paint slots (the last material whose name holds "#colored") and the paints.
    std::vector<engine::Weak<engine::Renderer>> BodyRenderers;
    std::vector<std::shared_ptr<engine::Material>> BodyMaterials;
    bool Tuning = false;
    bool OnGround = false;
    float Acceleration = 1.f;
    float MaxSpeed = 100.f;  // km/h
    float DamagePerSpeed = 10.f;
    float SpeedForImpact = 7.f;
    bool DamagingFromCollision = true;
    VehiclePointsContainer VehiclePoints;
    float MaxAcceptableWaterHigh = 0.8f;
    float ToSitPositionLerpTic = 0.15f;
    engine::Weak<Game::Enemy::DriverStatus> CurrentDriver;
    bool AnimateGetInOut = false;
    bool DeepInWater = false;
    float ExitRightMinDistance = 2.f;
    float ExitLeftMinDistance = 2.f;
    float ExitUpMinDistance = 3.f;

    // Pool set-up and tear-down.
    void Init() override;
    void DeInit() override;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    virtual VehicleType GetVehicleType() const { return VehicleType::Car; }
    virtual bool HasExitAnimation() const { return true; }
    virtual bool HasEnterAnimation() const { return true; }
    virtual bool IsControlsPlayerAnimations() const { return false; }
    virtual void ApplyStabilization(float /*force*/) {}
    virtual void OnDriverStatusDamageEvent(float /*damage*/, Game::Character::HitEntity* /*owner*/) {}
    virtual void CheckLocationOnGround() { OnGround = true; }
    virtual bool IsAbleToEnter();
    // True when the point lies on the side of the body's right axis.
    virtual bool PointOnTheLeft(const engine::Vec3& pointPosition);
    virtual void ConstraintsSetup(bool /*isIn*/) {}
    // The player takes the vehicle: a controller is attached and the hub hears of it.
    virtual void Drive(Game::Character::HitEntity* driver);
    virtual void SteerStabilization(float /*steer*/) {}
    // The player leaves: the controller shuts down and goes back to its pool.
    virtual void GetOut();
    // Every wheel brakes lightly (parking).
    virtual void StopVehicle();
    virtual void OnCollisionSpecific(const engine::Collision& /*collision*/) {}
    virtual void OpenVehicleDoor(VehicleDoor /*door*/, bool /*isGettingIn*/) {}
    virtual engine::Vec3 GetExitPosition(bool toLeft);
    // True when the left exit is not usable; `offset` is where to put the leaving driver.
    virtual bool IsDoorBlockedOffset(uint32_t blockedLayerMask, engine::Vec3& offset, bool horizontalCheckOnly,
                                     float driverHeight = 1.8f);

    VehicleController* controller() const { return controller_.Get(); }
    engine::Rigidbody* MainRigidbody();
    VehicleStatus* GetVehicleStatus();
    VehicleSource* GetVehicleSource() const { return vehicleSource_.Get(); }
    bool DriverIsVulnerable();
    // Signed forward speed in km/h.
    float Speed();
    void ResetDriver();
    void ChangeSubstrate(bool enabled);
    void ApplyCenterOfMass(engine::GameObject* point);
    void CalculateInertiaTensor();
    // Back to the pool (destroyed when no pool owns it).
    void DestroyVehicle();
    // The water's surface reaches the vehicle, and how high it stands.
    bool InWater() const { return inWater_; }
    float WaterDepth() const { return waterDepth_; }
    // The wheel colliders among the children that are active.
    std::vector<engine::WheelCollider*> ActiveWheels() const;
    // Brake torque on `wheel` that holds `body` still on any slope its tyres grip (twice its whole
    // weight on the wheel's radius): what a stopped AI driver stands on, where the light brake of
    // a parked vehicle lets it roll away downhill.
    static float HoldingBrakeTorque(const engine::Rigidbody& body, const engine::WheelCollider& wheel);
    // Every wheel held on that torque (never less than `least`), or released.
    static void HoldOnBrakes(const std::vector<engine::Weak<engine::WheelCollider>>& wheels, const engine::Rigidbody* body,
                             bool hold, float least = 0.f);
    // Impact sounds of a contact (and the controller's scratch effect).
    void Effects(const engine::Collision& collision);
    float HitTimer() const { return hitTimer_; }

    // The summary of the bounded run: entries, distance driven, wrecks.
    struct Stats {
        int entered = 0;
        double metresDriven = 0;
        int wrecks = 0;
    };
    static Stats& RunStats();

    // Puts this use's paint on the renderers' "#colored" slot (when Tuning).
    void ChangeBodyColor(const std::vector<engine::Weak<engine::Renderer>>& renderers);

    // A seated AI rider of a two-wheeler falls off as a ragdoll thrown along `direction`, and the
    // body may roll again; true when one fell (also the hero's rope pull and kick).
    bool DropSeatedRider(Game::Character::HitEntity* disturber, const engine::Vec3& direction);

protected:
    // ... on an impact harder than DropRiderImpactSpeed (the driver of what was hit turns on him),
    static constexpr float DropRiderImpactSpeed = 10.f;
    void DropRiderOnImpact(const engine::Collision& collision);
    // ... and on any hit with an owner, pushed away from it by the damage.
    void DropRiderOnHit(float damage, Game::Character::HitEntity* owner);

    // At once and every 0.5 s: whether the water stands above the vehicle's limit.
    engine::Routine DeepWaterTest();

private:
    void VerySlowUpdate();
    void ProbeWater();

    engine::Weak<VehicleController> controller_;
    engine::Weak<VehicleController> oldController_;
    engine::Weak<VehicleStatus> vehStatus_;
    engine::Weak<engine::Rigidbody> mainRigidbody_;
    engine::Weak<VehicleSource> vehicleSource_;
    engine::Weak<engine::BoxCollider> boxSource_;
    std::unique_ptr<SlowUpdateProc> verySlowUpdateProc_;
    int bodyMaterialIndex_ = 0;
    float waterDepth_ = -1000.f;
    bool inWater_ = false;
    float hitTimer_ = 1.f;
    engine::Vec3 lastPosition_{0.f};
};

}  // namespace Game::Vehicle
