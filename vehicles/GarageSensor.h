#pragma once
// The garage's trigger volume: which vehicles stand in the garage, and whether anything else (a
// character) was inside during the last second. It exchanges the garage vehicle for a new template
// once the garage can be cleared: the player out of the garage vehicle, that vehicle back in the
// garage and nobody else in the way; until then the request is retried every second.
#include "core/SlowUpdateProc.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

class ControlableObjectRespawner;

namespace Game::Vehicle {

class VehicleSource;

class GarageSensor : public engine::Behaviour {
public:
    engine::Weak<ControlableObjectRespawner> GarageRespawner;

    static GarageSensor* Instance();

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    // Makes `newVehiclePrefab` the garage vehicle now if the garage can be cleared, else makes it
    // the respawner's template at once and keeps the exchange pending.
    void SpawnNewVehicle(engine::GameObject* newVehiclePrefab);
    // Clears the garage when nothing stands in the way; true when it is empty afterwards.
    bool CheckSpawnAvaible();

    bool SpawnRequest() const { return spawnRequest; }
    bool GarageOccupied() const { return garageOccupied; }
    size_t EnteredVehicles() const { return enteredVehicles.size(); }
    // Exchanges made so far.
    int Exchanges() const { return exchanges_; }

private:
    void SlowUpdate();
    // Entries of vehicles that were returned to the pool or switched off since they came in.
    void StrikeGone();

    std::vector<engine::Weak<VehicleSource>> enteredVehicles;
    std::unique_ptr<SlowUpdateProc> slowUpdateProc;
    bool garageOccupied = false;
    bool spawnRequest = false;
    engine::Weak<engine::GameObject> newVehicle;
    int exchanges_ = 0;
};

}  // namespace Game::Vehicle
