/*
 * Adds a pooled turret gun, a crew check before entry and crushing damage to the common vehicle.
 * Drive takes the gun after the base has attached its controller, and both GetOut and DeInit give
 * it back through one helper.
 */
#include "vehicles/DrivableTank.h"

#include "combat/BaseStatusNPC.h"
#include "combat/DriverStatus.h"
#include "core/PoolManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/GameObject.h"
#include "vehicles/Autopilot.h"
#include "vehicles/TankGunController.h"

namespace Game::Vehicle {

bool DrivableTank::IsAbleToEnter() {
    if (!DrivableVehicle::IsAbleToEnter()) return false;
    // A crew still inside and alive keeps it.
    if (auto* crew = gameObject().GetComponentInChildren<Autopilot>(); crew && !crew->DriverExit)
        return crew->DriverWasKilled;
    return true;
}

void DrivableTank::Drive(Game::Character::HitEntity* driver) {
    DrivableVehicle::Drive(driver);
    PoolManager* pool = PoolManager::FindInstance();
    // A gun still held is kept, so driving again does not borrow another.
    if (!GunController || gunControll_ || !pool) return;
    auto* gun = pool->GetFromPool<TankGunController>(GunController.Get());
    if (!gun) return;
    engine::Weak<TankGunController> weak = gun;
    // Registered before the gun's Init, so every return to the pool from here on shuts it down
    // first.
    pool->AddBeforeReturnEvent(&gun->gameObject(), {this, "TankGunDeInit", [weak](engine::GameObject*) {
                                                        if (TankGunController* g = weak.Get()) g->DeInit();
                                                    }});
    gun->transform().SetParent(&transform(), false);
    gun->transform().SetLocalPosition(engine::Vec3(0.f));
    gun->transform().SetLocalRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
    gunControll_ = gun;
    gun->Init(this, driver);
}

void DrivableTank::ReturnGun() {
    if (TankGunController* gun = gunControll_.Get())
        if (PoolManager* pool = PoolManager::FindInstance()) pool->ReturnToPool(&gun->gameObject());
    // Cleared even when no pool was found, so a later Drive can borrow again.
    gunControll_.Reset();
}

void DrivableTank::GetOut() {
    DrivableVehicle::GetOut();
    ReturnGun();
}

void DrivableTank::DeInit() {
    DrivableVehicle::DeInit();
    ReturnGun();
}

// The base collision handler calls this only after the impact has passed its speed threshold, so a
// slow touch does no harm here. Beyond that the damage is a flat 100, whatever the speed.
void DrivableTank::OnCollisionSpecific(const engine::Collision& collision) {
    if (!collision.collider || collision.contacts.empty()) return;
    auto* npc = collision.collider->GetComponentInParent<Game::Enemy::BaseStatusNPC>();
    if (!npc) return;
    const engine::ContactPoint& first = collision.contacts.front();
    npc->OnHit(Game::Character::DamageType::Collision, CurrentDriver.Get(), 100.f, first.point, first.normal, 0.f);
}

}  // namespace Game::Vehicle
