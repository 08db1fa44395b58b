#pragma once
// The tank kind: two rows of wheels under tracks, a turret on a hinge with the gun, entered at
// once (no door). Not while its own crew sits in it alive; it crushes the people it runs into.
#include "vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

class TankGunController;

class DrivableTank : public DrivableVehicle {
public:
    // The pooled gun controller's template.
    engine::Weak<engine::GameObject> GunController;
    std::vector<engine::Weak<engine::WheelCollider>> WheelCollidersLeft, WheelCollidersRight;
    engine::Weak<engine::GameObject> ExhaustGasPoint;
    // The turret (its own body on a hinge to the hull), the barrel and its muzzle.
    engine::Weak<engine::GameObject> Tower, MainGun, MainGunOut;

    VehicleType GetVehicleType() const override { return VehicleType::Tank; }
    bool HasEnterAnimation() const override { return false; }
    bool HasExitAnimation() const override { return false; }
    bool IsControlsPlayerAnimations() const override { return false; }

    bool IsAbleToEnter() override;
    void Drive(Game::Character::HitEntity* driver) override;
    void GetOut() override;
    void DeInit() override;
    void OnCollisionSpecific(const engine::Collision& collision) override;

    TankGunController* gunController() const { return gunControll_.Get(); }

private:
    void ReturnGun();
    engine::Weak<TankGunController> gunControll_;
};

}  // namespace Game::Vehicle
