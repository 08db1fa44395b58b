#pragma once
// The player's bicycle riding: pedalling costs stamina (none below 10), a jump for stamina,
// leaning by hand, front and rear brakes, the roll held level on the ground, and the rider
// thrown off by a hard knock or with both wheels in the air. The rider pedals only once seated
// (the sit-in takes two frames, 0.3 s and the template's `TimeToSit`).
//
// Every push acts in the physics step, so the feel does not follow the frame rate.
#include "engine/scene/Routine.h"
#include "vehicles/VehicleController.h"

namespace engine {
class WheelCollider;
}

namespace Game::Vehicle {

class BikeController : public VehicleController {
public:
    static constexpr const char* SteerAxeName = "Horizontal";
    static constexpr const char* ThrottleAxeName = "Vertical";
    static constexpr const char* LeanAxeName = "Lean";
    static constexpr const char* JumpButtonName = "Jump";
    static constexpr float BikeMass = 500.f;
    static constexpr float DropSpeed = 14.8f;
    static constexpr float StaminaPerSecond = 1.f;
    static constexpr float StaminaPerJump = 3.f;
    static constexpr float jumpForce = 160000.f;
    static constexpr float MinStaminaToPedal = 10.f;

    float EngineTorque = 1500.f;
    float SteerAngle = 40.f;
    float maxSpeed = 180.f;  // km/h, replaced on entry
    float Brake = 2500.f;
    // Seconds of the sit-in before the rider pedals.
    float TimeToSit = 0.5f;

    Vehicle::VehicleType GetVehicleType() const override { return Vehicle::VehicleType::Bicycle; }
    void Init(DrivableVehicle* vehicle) override;
    void DeInit(std::function<void()> finished) override;
    void DropFrom() override;
    void DropFromSpeed(float relativeSpeed) override;
    bool EnabledToExit() override { return true; }

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    float SpeedKmh() const { return speed_; }
    float MotorInput() const { return motorInput_; }
    bool Crashed() const { return crashed_; }
    bool Reversing() const { return reversing_; }
    bool BrakingNow() const { return brakingNow_; }
    engine::WheelCollider* FrontWheel() const { return front_; }
    engine::WheelCollider* RearWheel() const { return rear_; }
    // Stamina rules for one step of `dt` (tests): pedalling spends, resting regenerates.
    void ProceedStamina(float dt);
    void Braking();

private:
    void Inputs();
    void Drive();
    void Jump();
    float Stamina() const;
    engine::Routine Sitting();

    engine::WheelCollider* front_ = nullptr;
    engine::WheelCollider* rear_ = nullptr;
    float speed_ = 0.f;
    float motorInput_ = 0.f;
    float steerInput_ = 0.f;
    float leanInput_ = 0.f;
    bool crashed_ = false;
    bool reversing_ = false;
    bool brakingNow_ = false;
    bool dropped_ = false;
    bool jumpHeld_ = false;
};

}  // namespace Game::Vehicle
