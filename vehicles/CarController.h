#pragma once
// The player's car driving: six gears, a pull force scaled by the gear model, motor and brake
// torque on the wheels, steering, roll levelling, the engine's pitch by gear, brake lights and
// sound, scratch sparks, and a door animation on leaving that keeps the interior for its length.
#include "engine/scene/Routine.h"
#include "player/StatsList.h"
#include "vehicles/VehicleController.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class PhysicMaterial;
class WheelCollider;
}  // namespace engine

namespace Game::Vehicle {

class CarSpecific;
class VehicleStatus;

class CarController : public VehicleController {
public:
    static constexpr const char* SteerAxeName = "Horizontal";
    static constexpr const char* ThrottleAxeName = "Vertical";
    static constexpr float SteerMaxAngle = 30.f;
    static constexpr float EngineTorque = 30000.f;
    static constexpr float PullForce = 800000.f;
    static constexpr float RotateForce = 1000.f;
    static constexpr float StabilizationForce = 3000000.f;
    static constexpr int GearsCount = 6;
    static constexpr float BrakeTorque = 100.f;
    static constexpr float BrakingTorque = 800000.f;
    static constexpr float lastGearOverallPercentage = 0.3f;
    static constexpr float StartPitch = 0.7f;
    static constexpr float minScratchVelocity = 3.f;
    static constexpr float normalizedImpactAngle = 0.7f;

    engine::Weak<engine::GameObject> ScratchParticles;
    std::shared_ptr<engine::PhysicMaterial> minFrictionMaterial;
    std::shared_ptr<engine::PhysicMaterial> standartFrictionMaterial;

    Vehicle::VehicleType GetVehicleType() const override { return Vehicle::VehicleType::Car; }
    void Init(DrivableVehicle* vehicle) override;
    void Animate(DrivableVehicle* vehicle) override;
    void DeInit(std::function<void()> finished) override;
    void StopVehicle(bool inMoment) override;
    void Particles(const engine::Collision& collision) override;
    bool EnabledToExit() override;
    void Drowning() override;

    void Update() override;
    void FixedUpdate() override;

    float CalcMaxSpeed(bool isReverse) const;
    float CalcSpeedKmh() const;
    // Every wheel touches the ground.
    bool OnGround() const;
    void ShiftGears(float throttle);
    void ProceedEnginePitchSound(float throttle);
    virtual void BrakeEffect();
    // Truncated speed against the throttle: braking once moving at 1 km/h or more.
    static bool IsBraking(float throttle, float speedKmh);
    // The player's upgraded value of a driving stat; 1 while there is none.
    static float PlayerStat(Game::Character::Stats::StatsList stat);

    int CurrentGear() const { return currGear; }
    float GearEffect() const { return gearEffect; }
    float SpeedToNextGear() const { return speedToNextGear; }
    float SpeedKmh() const { return speed; }
    bool Braking() const { return isBraking; }
    // Drive the gear model without a body (tests and tools).
    void SetSpeedForGears(float kmh) { speed = kmh; }

protected:
    void ProceedEngineSound(int id);
    void DeferredDeInit();
    engine::Routine DeferredDeInitAfter(float seconds);

    float speed = 0.f;
    engine::Weak<CarSpecific> carSpecific;
    engine::Weak<VehicleStatus> vehicleStatus;
    std::vector<engine::WheelCollider*> wheels;
    std::vector<engine::WheelCollider*> steerWheels;
    // This car's own clips (templates are shared between models and never written).
    std::shared_ptr<engine::AudioClip> gearShiftClip;
    std::vector<std::shared_ptr<engine::AudioClip>> engineClips;
    std::function<void()> deInitAction;
    int currGear = 0;
    float speedToNextGear = 14.f;
    float gearEffect = 1.f;
    float shiftGearTimer = 0.f;
    float shiftGearTimeOut = 0.9f;
    float averageSpeed = 0.f;
    bool reducePitch = false;
    bool isBraking = false;
    bool inited = false;
    float hitTimer = 1.f;
};

}  // namespace Game::Vehicle
