/*
 * Each look gathers the entities in reach into looking_ and compares them with seen_, the result
 * of the look before: newcomers go through Enter, those missing go through Leave, and then the two
 * lists swap. FixedUpdate runs the timer that calls Sense, and only while the behaviour is
 * initialised. The records hold weak references, so an entity destroyed between two looks is
 * skipped when the lists are compared.
 */
#include "combat/NPCSensor.h"

#include "combat/BaseNPC.h"
#include "combat/DriverStatus.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "player/HitEntity.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleStatus.h"

#include <algorithm>

namespace Game::Character {

using Game::Enemy::SmartHumanoidController;

void NPCSensor::Awake() {
    if (!SmartNpcController) SmartNpcController = gameObject().GetComponentInParent<SmartHumanoidController>(true);
    // A mask of 0 counts as not set; a mask given beforehand is kept.
    if (LayerMask == 0)
        LayerMask = engine::Layers::Bit(engine::PhysicsLayer::Character) |
                    engine::Layers::Bit(engine::PhysicsLayer::BigDynamic);
}

// Taken from the pool: the first look comes with the first step.
void NPCSensor::OnEnable() {
    // Built anew at every enabling, so no half-elapsed period carries over from the previous use.
    slowUpdateProc_.emplace([this] { Sense(); }, SmartHumanoidController::SlowUpdatePeriod);
}

// Back in the pool: the next fighter starts with nothing seen.
void NPCSensor::OnDisable() { seen_.clear(); }

void NPCSensor::FixedUpdate() {
    const SmartHumanoidController* smart = SmartNpcController.Get();
    if (smart && smart->IsInited && slowUpdateProc_) slowUpdateProc_->ProceedOnFixedUpdate();
}

void NPCSensor::Sense() {
    SmartHumanoidController* smart = SmartNpcController.Get();
    // Sense is public and can be called without FixedUpdate, so it tests the behaviour itself.
    if (!smart || !smart->IsInited) return;
    const Game::Enemy::BaseNPC* body = smart->CurrentControlledNpc.Get();
    const engine::Transform& eyes = body ? body->transform() : transform();
    looking_.clear();
    for (engine::Collider* c : engine::Physics::OverlapSphere(eyes.Position() + Offset, Radius, LayerMask,
                                                             engine::QueryTriggerInteraction::Ignore)) {
        // The fighter's own colliders can lie inside the sphere; without this test it could be
        // offered itself as a target.
        if (!c || (body && c->transform().IsChildOf(body->transform()))) continue;
        HitEntity* entity = c->gameObject().GetComponentInParent<HitEntity>();
        if (!entity) continue;
        const auto same = [entity](const Seen& s) { return s.entity.Get() == entity; };
        // One entity may have several colliders in the sphere; the first one found stands for it
        // and the rest are passed over.
        if (std::any_of(looking_.begin(), looking_.end(), same)) continue;
        auto before = std::find_if(seen_.begin(), seen_.end(), same);
        if (before != seen_.end()) {
            // The old record is carried over whole, so it still names the driver offered at entry
            // and Leave can take that one off later.
            looking_.push_back(*before);
            continue;
        }
        // Enter gets this record by reference and writes the exposed driver into it, so it is
        // stored only afterwards.
        Seen fresh{engine::Weak<HitEntity>(entity), {}};
        Enter(*smart, *entity, *c, fresh);
        // Offering a target may end the fight (a friendly alarm, a death): nothing more to see.
        if (!smart->IsInited) return;
        looking_.push_back(fresh);
    }
    for (const Seen& s : seen_) {
        const HitEntity* e = s.entity.Get();
        if (e && std::none_of(looking_.begin(), looking_.end(), [e](const Seen& l) { return l.entity.Get() == e; }))
            Leave(*smart, s);
    }
    // The old list becomes the scratch list that the next look clears, so both keep their storage.
    seen_.swap(looking_);
}

// The entity itself is offered first. For a vehicle, an exposed driver is offered and remembered
// in the record; a protected one is replaced by the vehicle's status. With VehiclesAsTargets the
// status is offered with true as well, with or without a driver.
void NPCSensor::Enter(SmartHumanoidController& smart, HitEntity& entity, engine::Collider& collider, Seen& seen) {
    smart.AddTarget(&entity, false);
    auto* vehicle = collider.gameObject().GetComponentInParent<Game::Vehicle::DrivableVehicle>();
    if (!vehicle) return;
    Game::Enemy::DriverStatus* driver = vehicle->CurrentDriver.Get();
    Game::Vehicle::VehicleStatus* status = vehicle->GetVehicleStatus();
    if (driver) {
        if (vehicle->DriverIsVulnerable()) {
            smart.AddTarget(driver, true);
            seen.driver = engine::Weak<HitEntity>(driver);
        } else if (status) {
            smart.AddTarget(status, false);
        }
    }
    if (smart.VehiclesAsTargets && status) smart.AddTarget(status, true);
}

void NPCSensor::Leave(SmartHumanoidController& smart, const Seen& seen) {
    if (HitEntity* e = seen.entity.Get()) {
        smart.RemoveTarget(e, true);
        if (DebugLog && smart.DebugLog) engine::Log::Info("{} lost sight of {}", gameObject().Name(), e->gameObject().Name());
    }
    if (HitEntity* d = seen.driver.Get()) smart.RemoveTarget(d, true);
}

}  // namespace Game::Character
