#pragma once
// The player's motorcycle riding: the car's gears and engine sound, a rear-wheel drive, front
// and rear brakes, a helm that turns with the steering, leaning into turns by hand while the
// body's roll is locked, and the rider thrown off by a hard impact or with both wheels in the air.
//
// Every push acts in the physics step, so the feel does not follow the frame rate.
#include "engine/math/Types.h"
#include "vehicles/CarController.h"

namespace Game::Vehicle {

class MotorcycleSpecific;

class MotorcycleController : public CarController {
public:
    static constexpr const char* LeanAxeName = "Lean";
    static constexpr float BikeMass = 500.f;
    static constexpr float DropSpeed = 15.f;
    static constexpr float ForcePopRagdoll = 4000.f;
    static constexpr float DropFromTimeOut = 0.05f;
    static constexpr float DropFromOffsetRate = 2.f;
    static constexpr float StaminaPerSecond = 1.f;
    static constexpr float LeanRate = 4.f;
    static constexpr float SteerSpeedRate = 0.25f;

    float EngineTorque = 1500.f;
    float MaxEngineRPM = 6000.f;
    float MinEngineRPM = 1000.f;
    float SteerAngle = 40.f;
    float maxSpeed = 180.f;  // km/h, replaced on entry
    float Brake = 2500.f;

    Vehicle::VehicleType GetVehicleType() const override { return Vehicle::VehicleType::Motorbike; }
    void Init(DrivableVehicle* vehicle) override;
    void DeInit(std::function<void()> finished) override;
    void DropFrom() override;
    void DropFromSpeed(float relativeSpeed) override;

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    engine::WheelCollider* FrontWheel() const { return front_; }
    engine::WheelCollider* RearWheel() const { return rear_; }
    float MotorInput() const { return motorInput_; }
    float SteerInput() const { return steerInput_; }
    bool Reversing() const { return reversing_; }
    bool Crashed() const { return crashed_; }
    // True when the rider was thrown off this ride.
    bool Dropped() const { return dropped_; }
    // The brakes for a throttle (tests): sets both wheels' brake torque and the braking flag.
    void Braking();

private:
    void Inputs(float dt);
    void Drive();
    bool AnyWheelGrounded() const;

    engine::WheelCollider* front_ = nullptr;
    engine::WheelCollider* rear_ = nullptr;
    engine::Weak<MotorcycleSpecific> motorcycleSpecific_;
    engine::Weak<engine::GameObject> helm_;
    engine::Vec3 helmStartRotation_{0.f};
    float helmAngleMultiplier_ = 1.f;
    float leanAngle_ = 35.f;
    float motorInput_ = 0.f;
    float steerInput_ = 0.f;
    float leanInput_ = 0.f;
    bool reversing_ = false;
    bool crashed_ = false;
    bool dropped_ = false;
};

}  // namespace Game::Vehicle
