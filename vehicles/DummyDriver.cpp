#include "vehicles/DummyDriver.h"

#include "combat/DriverStatus.h"
#include "core/PoolManager.h"
#include "engine/math/Rotation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/TrafficDriver.h"
#include "vehicles/TrafficManager.h"
#include "vehicles/VehicleSpecific.h"

#include <vector>

namespace Game::Vehicle {

void DummyDriver::CopyTransformRecurse(const engine::Transform& ideal, engine::Transform& model) {
    // Iterative: pairs of (ideal, model) still to copy.
    std::vector<std::pair<const engine::Transform*, engine::Transform*>> todo{{&ideal, &model}};
    while (!todo.empty()) {
        auto [i, m] = todo.back();
        todo.pop_back();
        m->SetLocalPositionAndRotation(i->LocalPosition(), i->LocalRotation());
        m->SetLocalScale(i->LocalScale());
        for (int c = 0; c < i->ChildCount(); ++c) {
            const engine::Transform* ic = i->GetChild(c);
            if (engine::Transform* mc = m->Find(ic->gameObject().Name())) todo.emplace_back(ic, mc);
        }
    }
}

void DummyDriver::InitDriver(DrivableVehicle* vehicle) {
    if (!DriverModel || !vehicle) return;
    PoolManager* pool = PoolManager::Instance();
    driverOnVehicle_ = true;
    engine::GameObject* model =
        pool->GetFromPool(DriverModel.Get(), vehicle->transform().Position(), vehicle->transform().Rotation());
    if (!model) return;
    model->transform().SetParent(&transform());
    initedDriverModel_ = model;
    localDrivableVehicle_ = vehicle;
    const VehicleSpecific* interior = vehicle->VehicleSpecificPrefab.Get();
    if (!driverStatusGO_ && DriverVehStatusPrefab) {
        if (engine::GameObject* status = pool->GetFromPool(DriverVehStatusPrefab.Get())) {
            engine::Transform* hips = model->transform().Find("metarig");
            hips = hips ? hips->Find("hips") : nullptr;
            status->transform().SetParent(hips ? hips : &model->transform(), false);
            if (interior) {
                status->transform().SetLocalPosition(interior->PlayerDriverStatusPosition);
                status->transform().SetLocalRotation(engine::math::Euler(interior->PlayerDriverStatusRotation));
            }
            driverStatusGO_ = status;
            engine::Weak<DummyDriver> self(this);
            Game::Traffic::TrafficManager::BeforeReturn(status, this, "status gone", [self] {
                if (DummyDriver* d = self.Get()) d->driverStatusGO_ = nullptr;
            });
        }
    }
    if (engine::GameObject* status = driverStatusGO_.Get()) {
        DriverStatus = status->GetComponent<Game::Enemy::DriverStatus>();
        if (Game::Enemy::DriverStatus* ds = DriverStatus.Get()) {
            ds->Init(&gameObject(), vehicle->DriverIsVulnerable());
            vehicle->CurrentDriver = ds;
        }
    }
    engine::Weak<DummyDriver> self(this);
    Game::Traffic::TrafficManager::BeforeReturn(&gameObject(), this, "status back", [self] {
        DummyDriver* d = self.Get();
        if (!d) return;
        if (engine::GameObject* s = d->driverStatusGO_.Get()) PoolManager::Instance()->ReturnToPool(s);
    });
    DriverDead = false;
    if (interior && interior->Skeleton) CopyTransformRecurse(interior->Skeleton->transform(), model->transform());
}

void DummyDriver::DeInitDriver() {
    PoolManager* pool = PoolManager::Instance();
    if (engine::GameObject* m = initedDriverModel_.Get()) {
        pool->ReturnToPool(m);
        initedDriverModel_ = nullptr;
    }
    if (engine::GameObject* s = driverStatusGO_.Get()) pool->ReturnToPool(s);
    if (DrivableVehicle* v = localDrivableVehicle_.Get())
        if (v->CurrentDriver.Get() == DriverStatus.Get()) v->ResetDriver();
    driverOnVehicle_ = false;
}

void DummyDriver::DeInitTrafficDriver() {
    DrivableVehicle* v = localDrivableVehicle_.Get();
    if (!v) return;
    if (auto* t = v->GetComponentInChildren<Game::Traffic::TrafficDriver>()) PoolManager::Instance()->ReturnToPool(t);
}

void DummyDriver::DriverDie() {
    DrivableVehicle* v = localDrivableVehicle_.Get();
    if (v && initedDriverModel_)
        if (const VehicleSpecific* interior = v->VehicleSpecificPrefab.Get())
            if (interior->Skeleton) CopyTransformRecurse(interior->Skeleton->transform(), initedDriverModel_->transform());
    DriverDead = true;
    DeInitTrafficDriver();
}

}  // namespace Game::Vehicle
