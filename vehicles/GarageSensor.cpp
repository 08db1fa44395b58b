/*
 * Trigger events keep a list of the vehicles standing in the volume and a flag for anything else
 * found there. An exchange request goes through a check that returns the parked vehicles to the
 * pool, and on success the respawner gets the new template. On failure the template stays pending
 * and the once-a-second update tries again. The list holds weak references and is purged before it
 * is relied on, since vehicles can vanish without leaving the volume.
 */
#include "vehicles/GarageSensor.h"

#include "core/ControlableObjectRespawner.h"
#include "core/PoolManager.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "player/Player.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleSource.h"

#include <algorithm>

namespace Game::Vehicle {

namespace {
engine::Weak<GarageSensor>& Slot() {
    static engine::Weak<GarageSensor> slot;
    return slot;
}

// The player's body sits in (is a child of) the object.
bool PlayerInside(engine::GameObject& object) {
    Game::Character::Player* player = Game::Character::Player::Current();
    return player && player->transform().IsChildOf(object.transform());
}
}  // namespace

GarageSensor* GarageSensor::Instance() { return Slot().Get(); }

void GarageSensor::Awake() {
    Slot() = this;
    slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, 1.f);
}

void GarageSensor::OnDestroy() {
    // The slot is emptied only by its current holder, so destroying an older sensor does not
    // unregister one that woke later.
    if (Slot().Get() == this) Slot().Reset();
}

void GarageSensor::OnEnable() {
    // Disabling drops the request flag but keeps the pending template, so the exchange is taken up
    // again here.
    if (newVehicle) SpawnNewVehicle(newVehicle.Get());
}

void GarageSensor::OnDisable() { spawnRequest = false; }

void GarageSensor::FixedUpdate() { slowUpdateProc->ProceedOnFixedUpdate(); }

void GarageSensor::OnTriggerEnter(engine::Collider& other) {
    auto* source = other.GetComponent<VehicleSource>();
    if (!source) return;
    // A source that enters twice is listed once, so a single exit removes it.
    for (const auto& v : enteredVehicles)
        if (v.Get() == source) return;
    enteredVehicles.emplace_back(source);
}

void GarageSensor::OnTriggerExit(engine::Collider& other) {
    auto* source = other.GetComponent<VehicleSource>();
    if (!source) return;
    enteredVehicles.erase(std::remove_if(enteredVehicles.begin(), enteredVehicles.end(),
                                         [source](const auto& v) { return v.Get() == source; }),
                          enteredVehicles.end());
}

void GarageSensor::OnTriggerStay(engine::Collider& other) {
    // The source's own collider is already tracked through enter and exit.
    if (other.GetComponent<VehicleSource>()) return;
    // The other parts of a vehicle (its body box, its wheels) are not someone in the way.
    if (other.GetComponentInParent<DrivableVehicle>()) return;
    garageOccupied = true;
}

void GarageSensor::SlowUpdate() {
    if (spawnRequest) SpawnNewVehicle(newVehicle.Get());
    // Cleared after the retry, so the retry sees what stood in the way during the past second;
    // clearing first would make the garage look free every time.
    garageOccupied = false;
}

void GarageSensor::StrikeGone() {
    PoolManager* pool = PoolManager::FindInstance();
    // Drops entries that are destroyed, inactive or no longer in use by the pool. Without a pool
    // or a root vehicle the last test is skipped and the entry stays.
    enteredVehicles.erase(std::remove_if(enteredVehicles.begin(), enteredVehicles.end(),
                                         [pool](const auto& v) {
                                             VehicleSource* s = v.Get();
                                             if (!s || !s->gameObject().ActiveInHierarchy()) return true;
                                             DrivableVehicle* root = s->RootVehicle();
                                             return root && pool && !pool->IsInUse(&root->gameObject());
                                         }),
                          enteredVehicles.end());
}

bool GarageSensor::CheckSpawnAvaible() {
    StrikeGone();
    ControlableObjectRespawner* respawner = GarageRespawner.Get();
    engine::GameObject* current = respawner ? respawner->GetControlledObject() : nullptr;
    if (current) {
        if (PlayerInside(*current)) return false;
        // The garage vehicle is out in the world.
        auto* source = current->GetComponentInChildren<VehicleSource>(true);
        // If the garage vehicle has no source, nothing matches, because the purge above left no
        // null entries, and the check refuses.
        const bool inGarage = std::any_of(enteredVehicles.begin(), enteredVehicles.end(),
                                          [source](const auto& v) { return v.Get() == source; });
        if (!inGarage) return false;
    }
    if (garageOccupied) return false;
    PoolManager* pool = PoolManager::FindInstance();
    // Walks a copy because the loop erases from the real list.
    std::vector<engine::Weak<VehicleSource>> parked = enteredVehicles;
    for (const auto& v : parked) {
        VehicleSource* s = v.Get();
        DrivableVehicle* root = s ? s->RootVehicle() : nullptr;
        // A skipped vehicle stays listed, so the final test reports the garage as not empty. The
        // same holds for one the pool does not take back.
        if (!root || PlayerInside(root->gameObject())) continue;
        if (pool && pool->ReturnToPool(&root->gameObject()))
            enteredVehicles.erase(std::remove_if(enteredVehicles.begin(), enteredVehicles.end(),
                                                 [s](const auto& e) { return e.Get() == s; }),
                                  enteredVehicles.end());
    }
    StrikeGone();
    return enteredVehicles.empty();
}

void GarageSensor::SpawnNewVehicle(engine::GameObject* newVehiclePrefab) {
    newVehicle = newVehiclePrefab;
    ControlableObjectRespawner* respawner = GarageRespawner.Get();
    if (!respawner || !newVehiclePrefab) return;
    if (CheckSpawnAvaible()) {
        // The last argument is true for an exchange made at once and false for a retried one, so
        // it must be read before the flag is cleared below.
        respawner->SetNewObject(newVehiclePrefab, -1, !spawnRequest);
        newVehicle.Reset();
        spawnRequest = false;
        ++exchanges_;
        return;
    }
    // A later respawn already makes the new vehicle.
    respawner->ObjectPrefab = newVehiclePrefab;
    // Only an enabled sensor gets the updates that retry; a disabled one keeps just the template
    // for its next enabling.
    if (IsActiveAndEnabled()) spawnRequest = true;
}

}  // namespace Game::Vehicle
