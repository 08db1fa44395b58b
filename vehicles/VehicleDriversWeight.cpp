/*
 * Finds the driver template for a vehicle by searching the distribution list in order and drawing
 * at random from the match. No match or an unusable draw falls back to the default driver.
 */
#include "vehicles/VehicleDriversWeight.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "missions/GameManager.h"
#include "vehicles/DummyDriver.h"

namespace Game::Traffic {

engine::GameObject* VehicleDriversWeight::GetVehicleDriver(const engine::GameObject* vehicle) const {
    for (const VehicleDistribution& d : VehicleDistributions) {
        if (d.Vehicle.Get() != vehicle) continue;
        engine::GameObject* drawn = d.Distribution.GetRandomPrefab();
        if (drawn && drawn->GetComponent<Game::Vehicle::DummyDriver>()) return drawn;
        // Ends the search at the first match, so a failed draw does not go on to a later duplicate
        // entry.
        break;
    }
    if (Game::Managers::GameManager::ShowDebugs)
        engine::Log::Info("Driver for '{}' not find", vehicle ? vehicle->Name() : std::string());
    return DefaultDriver.Get();
}

}  // namespace Game::Traffic
