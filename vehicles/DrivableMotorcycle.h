#pragma once
// The motorcycle kind. Ridden, its roll is locked and the controller leans it by hand; parked it
// stands on its stand (the substrate collider). It can be mounted at any speed, only not while it
// lies deep in water, and its two exit points are its own: entry point 0 is on the side of the
// body's right axis, entry point 1 on the other.
#include "vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

class BikeTrigger;

class DrivableMotorcycle : public DrivableVehicle {
public:
    static constexpr float SpeedForDrop = 5.f;
    static constexpr float DamageForDropMultipler = 0.003f;
    // Degrees of lean off its steered lean that the stabilisation lets stand.
    static constexpr float LeanTolerance = 0.05f;

    engine::Weak<engine::GameObject> DriverStatPoint;
    engine::Weak<BikeTrigger> Trigger;

    VehicleType GetVehicleType() const override { return VehicleType::Motorbike; }
    bool HasEnterAnimation() const override { return true; }
    bool HasExitAnimation() const override { return true; }
    bool IsControlsPlayerAnimations() const override { return false; }

    void Init() override;
    bool IsAbleToEnter() override;
    void ConstraintsSetup(bool isIn) override;
    void Drive(Game::Character::HitEntity* driver) override;
    void GetOut() override;
    void StopVehicle() override;
    void SteerStabilization(float steer) override;
    engine::Vec3 GetExitPosition(bool toLeft) override;
    // Blocked only when both sides are; the offset leads to the free side's exit point.
    bool IsDoorBlockedOffset(uint32_t blockedLayerMask, engine::Vec3& offset, bool horizontalCheckOnly,
                             float driverHeight = 1.8f) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDriverStatusDamageEvent(float damage, Game::Character::HitEntity* owner) override {
        DropRiderOnHit(damage, owner);
    }

private:
    void RestoreBody();
};

}  // namespace Game::Vehicle
