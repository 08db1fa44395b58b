/*
 * Folds each vehicle item's top speed and acceleration into the running maxima shared by the
 * class.
 */
#include "missions/GameItemVehicle.h"

#include "engine/scene/GameObject.h"
#include "vehicles/DrivableVehicle.h"

#include <algorithm>

namespace Game::Items {

void GameItemVehicle::Init() {
    engine::GameObject* templ = VehiclePrefab.Get();
    auto* vehicle = templ ? templ->GetComponent<Vehicle::DrivableVehicle>() : nullptr;
    // An item without a usable template leaves the maxima unchanged.
    if (!vehicle) return;
    maxSpeed = std::max(maxSpeed, vehicle->MaxSpeed);
    maxAcceleration = std::max(maxAcceleration, vehicle->Acceleration);
}

}  // namespace Game::Items
