#pragma once
// The tank kind.
#include "vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

class DrivableTank : public DrivableVehicle {
public:
    VehicleType GetVehicleType() const override { return VehicleType::Tank; }
    bool HasEnterAnimation() const override { return false; }
    bool HasExitAnimation() const override { return false; }
    bool IsControlsPlayerAnimations() const override { return false; }
};

}  // namespace Game::Vehicle
