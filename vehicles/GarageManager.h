#pragma once
// The player's garage vehicle: the vehicle item chosen last is stored under "MainVehicle" (its
// item id) and made by the garage's respawner at scene start; choosing another one exchanges it
// through the garage's sensor.
#include "engine/scene/Object.h"
#include "missions/SceneRegistered.h"

class ControlableObjectRespawner;

namespace Game::Items {
class GameItemVehicle;
}
namespace Game::Vehicle {
class GarageSensor;
}

class GarageManager : public Game::GlobalComponent::SceneRegistered<GarageManager> {
public:
    static constexpr const char* VehicleKey = "MainVehicle";

    engine::Weak<ControlableObjectRespawner> MainRespawner;
    engine::Weak<Game::Vehicle::GarageSensor> GarageSensor;

    void Start() override;

    // Puts the stored vehicle in the garage; with `checkSpawn`, only when the garage can be cleared.
    void ResetVehicle(bool checkSpawn);
    void ResetVehicle() { ResetVehicle(true); }
    // Stores the item and has the garage exchange its vehicle; nothing for the vehicle already kept.
    void SetVehicle(Game::Items::GameItemVehicle* item);
};
