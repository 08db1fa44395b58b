/*
 * Runs a pickup's life in the world: it spins, checks its sector at intervals, and ends by being
 * taken or by leaving unclaimed. A touch calls the virtual TakePickUp, where a kind applies its
 * effect and then calls the base version, which books the pickup and removes it. Leaving because
 * of the sector skips the booking, so that path does not mark it as taken.
 */
#include "missions/PickUp.h"

#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "engine/scene/GameObject.h"
#include "combat/Faction.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "missions/PickUpManager.h"
#include "player/Player.h"
#include "vehicles/VehicleStatus.h"

namespace Game::PickUps {

PickUp::PickUp() : slowUpdateProc_([this] { SlowUpdate(); }, SectorCheckPeriod) {}

void PickUp::Update() {
    if (engine::GameObject* spin = RotateCenter.Get())
        spin->transform().Rotate(engine::Vec3(0.f, 1.f, 0.f), 1.f);
}

void PickUp::FixedUpdate() {
    slowUpdateProc_.ProceedOnFixedUpdate();
}

void PickUp::Init() {
    if (PickUpManager::InstanceExists()) PickUpManager::Instance()->OnPickupReused(this);
}

void PickUp::SlowUpdate() {
    SectorManager* sectors = SectorManager::TryInstance();
    if (sectors && !sectors->IsInActiveSector(transform().Position())) LeaveWorld();
}

void PickUp::OnTriggerEnter(engine::Collider& other) {
    if (!IsActiveAndEnabled()) return;
    const bool byPlayer = other.GetComponentInParent<Game::Character::Player>() != nullptr;
    const auto* vehicle = byPlayer ? nullptr : other.GetComponentInParent<Game::Vehicle::VehicleStatus>();
    if (byPlayer || (vehicle && vehicle->Faction == Game::Factions::Faction::Player)) TakePickUp();
}

void PickUp::TakePickUp() {
    // Booking precedes removal because the manager still reads the pickup's type and position for
    // the sound.
    PickUpManager::Instance()->OnTakedPickup(this);
    LeaveWorld();
}

void PickUp::LeaveWorld() {
    PoolManager* pool = PoolManager::FindInstance();
    if (pool && pool->ReturnToPool(&gameObject())) return;
    engine::World::Get().Destroy(&gameObject());
}

}  // namespace Game::PickUps
