/*
 * Keeps a list of parking places stocked from the vehicle pool. FixedUpdate drives the slow-update
 * timer that Awake creates, and its callback, Refill, walks Places and calls Park for the ones
 * that are free and in an active sector. Each place holds its last vehicle by weak reference, and
 * the pool decides whether that vehicle still counts. Awake has to run before the first
 * FixedUpdate, which uses the timer unchecked.
 */
#include "content/vehicles/ParkedVehicles.h"

#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"

#include <glm/geometric.hpp>

namespace content::vehicles {

namespace {
engine::Weak<ParkedVehicles>& Slot() {
    static engine::Weak<ParkedVehicles> slot;
    return slot;
}
// A place counts as taken while its vehicle is in use within this distance of it.
constexpr float kStillParked = 3.f;
}  // namespace

ParkedVehicles* ParkedVehicles::Instance() { return Slot().Get(); }

void ParkedVehicles::Awake() {
    // The first live instance keeps the slot; a later one still refills its own places but is not
    // returned by Instance.
    if (!Slot()) Slot() = this;
    refill_ = std::make_unique<SlowUpdateProc>([this] { Refill(); }, RefillPeriod);
}

void ParkedVehicles::OnDestroy() {
    if (Slot().Get() == this) Slot().Reset();
}

void ParkedVehicles::FixedUpdate() { refill_->ProceedOnFixedUpdate(); }

engine::GameObject* ParkedVehicles::Park(const std::string& templateName, const engine::Vec3& position, float yaw) {
    PoolManager* pool = PoolManager::FindInstance();
    engine::GameObject* templ = engine::Templates::Get(templateName);
    if (!pool || !templ) return nullptr;
    namespace L = engine::PhysicsLayer;
    // The sphere reaches 0.6 below the place, so only moving bodies and characters are tested.
    const uint32_t blockers = (1u << L::BigDynamic) | (1u << L::Character) | (1u << L::SmallDynamic);
    if (engine::Physics::CheckSphere(position + engine::Vec3(0.f, 1.2f, 0.f), 1.8f, blockers,
                                     engine::QueryTriggerInteraction::Ignore))
        return nullptr;
    return pool->GetFromPool(templ, position, engine::math::Euler(0.f, yaw, 0.f));
}

void ParkedVehicles::Refill() {
    SectorManager* sectors = SectorManager::TryInstance();
    PoolManager* pool = PoolManager::FindInstance();
    if (!sectors || !pool) return;
    // Counted over all places before any is filled, so the cap also includes vehicles in inactive
    // sectors.
    int alive = 0;
    for (Place& p : Places)
        if (engine::GameObject* v = p.vehicle.Get(); v && pool->IsInUse(v)) ++alive;
    for (Place& p : Places) {
        if (alive >= MaxParked) return;
        if (!sectors->IsInActiveSector(p.position)) continue;
        engine::GameObject* v = p.vehicle.Get();
        // A vehicle driven 5 units off frees its place; one nudged 2 units still holds it.
        if (v && pool->IsInUse(v) && glm::length(v->transform().Position() - p.position) < kStillParked) continue;
        if (engine::GameObject* fresh = Park(p.templateName, p.position, p.yaw)) {
            p.vehicle = fresh;
            ++alive;
        }
    }
}

}  // namespace content::vehicles
