/*
 * Looks up the collider and the owning vehicle on first use and keeps them in weak references, so
 * one that is missing or gone is searched for again on the next call.
 */
#include "vehicles/VehicleSource.h"

#include "engine/physics/BoxCollider.h"
#include "vehicles/DrivableVehicle.h"
#include "engine/scene/GameObject.h"

namespace Game::Vehicle {

engine::BoxCollider* VehicleSource::SourceCollider() {
    if (!sourceCollider) sourceCollider = GetComponent<engine::BoxCollider>();
    return sourceCollider.Get();
}

DrivableVehicle* VehicleSource::RootVehicle() {
    if (!owner) owner = GetComponentInParent<DrivableVehicle>(true);
    return owner.Get();
}

}  // namespace Game::Vehicle
