#pragma once
// The car kind.
#include "vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

class DrivableCar : public DrivableVehicle {
public:
    // Editor settings: whether the player's entry and exit animations play.
    bool HasEnterAnim = true;
    bool HasExitAnim = true;

    VehicleType GetVehicleType() const override { return VehicleType::Car; }
    bool HasEnterAnimation() const override { return HasEnterAnim; }
    bool HasExitAnimation() const override { return HasExitAnim; }
    bool IsControlsPlayerAnimations() const override { return false; }
};

}  // namespace Game::Vehicle
