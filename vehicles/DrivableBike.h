#pragma once
// The bicycle kind; it drives the rider's animations. Ridden, its roll is locked and held level;
// it takes no damage from collisions and plays no knocks, but a hard one throws the rider.
#include "vehicles/DrivableVehicle.h"

namespace engine {
class Animator;
}

namespace Game::Vehicle {

class BikeTrigger;

class DrivableBike : public DrivableVehicle {
public:
    // The rider skeleton's root, and where the driver's seat status sits.
    engine::Weak<engine::GameObject> metarig;
    engine::Weak<engine::GameObject> DriverStatPoint;
    engine::Weak<BikeTrigger> Trigger;

    VehicleType GetVehicleType() const override { return VehicleType::Bicycle; }
    bool HasEnterAnimation() const override { return false; }
    bool HasExitAnimation() const override { return false; }
    bool IsControlsPlayerAnimations() const override { return true; }

    void Init() override;
    void Drive(Game::Character::HitEntity* driver) override;
    void GetOut() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDriverStatusDamageEvent(float damage, Game::Character::HitEntity* owner) override {
        DropRiderOnHit(damage, owner);
    }

    // The animator on the bicycle's own object.
    engine::Animator* animator() const;
};

}  // namespace Game::Vehicle
