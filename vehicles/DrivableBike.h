#pragma once
// The bicycle kind; it drives the rider's animations.
#include "vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

class DrivableBike : public DrivableVehicle {
public:
    VehicleType GetVehicleType() const override { return VehicleType::Bicycle; }
    bool HasEnterAnimation() const override { return false; }
    bool HasExitAnimation() const override { return false; }
    bool IsControlsPlayerAnimations() const override { return true; }
};

}  // namespace Game::Vehicle
