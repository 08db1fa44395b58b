#pragma once
// The car kind: steered front wheels, a roll-levelling torque from the suspension, a door that
// opens before the player sits in, and "Booster" volumes that fling it forward.
#include "engine/scene/Routine.h"
#include "vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

class SteeringWheels;

class DrivableCar : public DrivableVehicle {
public:
    static constexpr float BoosterSpeed = 40.f;

    // Editor settings: whether the player's entry and exit animations play.
    bool HasEnterAnim = true;
    bool HasExitAnim = true;

    VehicleType GetVehicleType() const override { return VehicleType::Car; }
    bool HasEnterAnimation() const override { return HasEnterAnim; }
    bool HasExitAnimation() const override { return HasExitAnim; }
    bool IsControlsPlayerAnimations() const override { return false; }

    void Awake() override;
    void DeInit() override;
    void CheckLocationOnGround() override;
    void ApplyStabilization(float force) override;
    bool IsAbleToEnter() override;
    void Drive(Game::Character::HitEntity* driver) override;
    void OpenVehicleDoor(VehicleDoor door, bool isGettingIn) override;
    void OnTriggerEnter(engine::Collider& other) override;

    SteeringWheels* steeringWheels() const { return steeringWheels_.Get(); }
    const std::vector<engine::WheelCollider*>& wheels() const { return wheels_; }
    bool DoorOpenLocked() const { return whileDoorOpenLock; }

private:
    engine::Routine DoorRoutine(float t);
    void ReturnDoorInterior();

    engine::Weak<SteeringWheels> steeringWheels_;
    std::vector<engine::WheelCollider*> wheels_;  // children: they live as long as the car
    engine::Weak<VehicleSpecific> vehicleSpecific;
    bool whileDoorOpenLock = false;
};

}  // namespace Game::Vehicle
