#pragma once
// The helicopter kind.
#include "vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

class DrivableHelicopter : public DrivableVehicle {
public:
    VehicleType GetVehicleType() const override { return VehicleType::Copter; }
};

}  // namespace Game::Vehicle
