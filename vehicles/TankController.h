#pragma once
// The player's tank driving: skid steering on the two rows of wheels (one track pulls more than
// the other), a pivot torque to turn on the spot, brakes by throttle and steer, drag that follows
// the acceleration, and an engine sound whose pitch and volume follow the inputs and the wheels.
// Leaving it puts every wheel on a hard brake.
#include "vehicles/VehicleController.h"

#include <functional>
#include <vector>

namespace engine {
class WheelCollider;
}

namespace Game::Vehicle {

class TankController : public VehicleController {
public:
    static constexpr const char* SteerAxeName = "Horizontal";
    static constexpr const char* ThrottleAxeName = "Vertical";
    static constexpr float MaxAngularVelocity = 5.f;
    static constexpr float MaxWheelRpm = 1000.f;
    static constexpr float SmoothBrakeTorqueReducer = 5.f;
    static constexpr float SmoothBrakeSpeed = 25.f;
    static constexpr float SpeedToReversing = 50.f;  // rpm of the first wheel
    static constexpr float AccelerationReducer = 10.f;
    static constexpr float ToShowSpeedMultipler = 3.f;
    static constexpr float EngineRpmMultipler = 5.f;
    static constexpr float DeInitBrakeMultipler = 10.f;
    static constexpr float MoveDownRpm = -10.f;
    static constexpr float ReverseSpeed = 30.f;

    float EngineTorque = 250.f;
    float BrakeTorque = 250.f;
    float MinEngineRPM = 1000.f;
    float MaxEngineRPM = 5000.f;
    float MaxSpeed = 80.f;  // in the tank's speed figure, |v| x 3
    float SteerTorque = 3.f;
    // Torque factor by the speed figure.
    std::function<float(float)> EngineTorqueCurve = [](float) { return 1.f; };

    Vehicle::VehicleType GetVehicleType() const override { return Vehicle::VehicleType::Tank; }
    void Init(DrivableVehicle* vehicle) override;
    void DeInit(std::function<void()> finished) override;
    void DisableEngine() override;
    void Drowning() override;
    void FixedUpdate() override;

    // The motor torque of one wheel of a side (+1 left, -1 right) for the current inputs.
    float MotorTorqueFor(const engine::WheelCollider& wheel, float side) const;
    // Inputs as read in a step (tests and tools drive the controller without the axes).
    void SetInputs(float motor, float steer) {
        motorInput_ = motor;
        steerInput_ = steer;
    }
    float SpeedFigure() const { return speed_; }
    bool Reversing() const { return reversing_; }
    const std::vector<engine::WheelCollider*>& LeftWheels() const { return left_; }
    const std::vector<engine::WheelCollider*>& RightWheels() const { return right_; }
    void Engine();
    void Braking();

private:
    void Inputs();
    void AudioSetup();

    std::vector<engine::WheelCollider*> left_, right_;
    float motorInput_ = 0.f, steerInput_ = 0.f;
    float speed_ = 0.f;
    float lastVelocity_ = 0.f;
    float engineRpm_ = 1000.f;
    bool reversing_ = false;
};

}  // namespace Game::Vehicle
