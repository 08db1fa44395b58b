#include "vehicles/VehicleStatus.h"

#include "combat/DriverStatus.h"
#include "vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

Game::Character::HitEntity* VehicleStatus::GetVehicleDriver() const {
    const auto* vehicle = GetComponentInParent<DrivableVehicle>(true);
    return vehicle ? vehicle->CurrentDriver.Get() : nullptr;
}

}  // namespace Game::Vehicle
