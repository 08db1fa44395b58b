#pragma once
// The motorcycle kind.
#include "vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

class DrivableMotorcycle : public DrivableVehicle {
public:
    VehicleType GetVehicleType() const override { return VehicleType::Motorbike; }
    bool HasEnterAnimation() const override { return true; }
    bool HasExitAnimation() const override { return true; }
    bool IsControlsPlayerAnimations() const override { return false; }
};

}  // namespace Game::Vehicle
