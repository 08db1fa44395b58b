#include "player/PlayerInteractionsManager.h"

#include "combat/DriverStatus.h"
#include "engine/scene/GameObject.h"
#include "player/HitEntity.h"
#include "vehicles/DrivableVehicle.h"

namespace Game::Character {

namespace {
engine::Weak<PlayerInteractionsManager>& Slot() {
    static engine::Weak<PlayerInteractionsManager> slot;
    return slot;
}
}  // namespace

PlayerInteractionsManager* PlayerInteractionsManager::Instance() { return Slot().Get(); }

void PlayerInteractionsManager::Awake() {
    if (!Slot()) Slot() = this;
}

void PlayerInteractionsManager::OnDestroy() {
    if (Slot().Get() == this) Slot().Reset();
}

engine::GameObject* PlayerInteractionsManager::PlayerObject() {
    if (!playerObject_) playerObject_ = engine::GameObject::FindWithTag("Player");
    return playerObject_.Get();
}

HitEntity* PlayerInteractionsManager::PlayerEntity() {
    engine::GameObject* go = PlayerObject();
    return go ? go->GetComponent<HitEntity>() : nullptr;
}

Game::Vehicle::DrivableVehicle* PlayerInteractionsManager::CurrentVehicle() const {
    return inVehicle_ ? LastDrivableVehicle.Get() : nullptr;
}

bool PlayerInteractionsManager::IsPlayersVehicle(const Game::Vehicle::DrivableVehicle* vehicle) {
    PlayerInteractionsManager* m = Instance();
    return vehicle && m && m->CurrentVehicle() == vehicle;
}

bool PlayerInteractionsManager::IsPlayer(const HitEntity* entity) {
    if (!entity) return false;
    if (entity->gameObject().CompareTag("Player")) return true;
    auto* seat = dynamic_cast<const Game::Enemy::DriverStatus*>(entity);
    return seat && seat->driver && seat->driver->CompareTag("Player");
}

}  // namespace Game::Character
