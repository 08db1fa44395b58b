/*
 * Turns a stored item id into a vehicle template and hands it to the garage's respawner. Scene
 * start loads the stored choice without asking the sensor, while a new choice is stored first and
 * then goes through the sensor, which may delay the exchange until the garage is clear. Without a
 * sensor the respawner gets the template directly.
 */
#include "vehicles/GarageManager.h"

#include "core/BaseProfile.h"
#include "core/ControlableObjectRespawner.h"
#include "missions/GameItemVehicle.h"
#include "missions/ItemsManager.h"
#include "vehicles/GarageSensor.h"

void GarageManager::Start() { ResetVehicle(false); }

void GarageManager::ResetVehicle(bool checkSpawn) {
    Game::Vehicle::GarageSensor* sensor = GarageSensor.Get();
    // A blocked garage leaves everything as it was; no retry is queued on this path.
    if (checkSpawn && sensor && !sensor->CheckSpawnAvaible()) return;
    const int id = core::BaseProfile::ResolveValue<int>(VehicleKey, 0);
    auto* catalogue = Game::Items::ItemsManager::Instance();
    if (!catalogue) return;
    catalogue->Init();
    auto* item = dynamic_cast<Game::Items::GameItemVehicle*>(catalogue->GetItem(id));
    ControlableObjectRespawner* respawner = MainRespawner.Get();
    if (!item || !item->VehiclePrefab || !respawner) return;
    respawner->SetNewObject(item->VehiclePrefab.Get(), -1, true);
}

void GarageManager::SetVehicle(Game::Items::GameItemVehicle* item) {
    ControlableObjectRespawner* respawner = MainRespawner.Get();
    if (!item || !item->VehiclePrefab || !respawner) return;
    // The sensor writes the respawner's template even while an exchange is pending, so choosing
    // the pending vehicle again also stops here.
    if (respawner->ObjectPrefab.Get() == item->VehiclePrefab.Get()) return;
    core::BaseProfile::StoreValue<int>(item->ID, VehicleKey);
    if (Game::Vehicle::GarageSensor* sensor = GarageSensor.Get())
        sensor->SpawnNewVehicle(item->VehiclePrefab.Get());
    else
        respawner->SetNewObject(item->VehiclePrefab.Get(), -1, true);
}
