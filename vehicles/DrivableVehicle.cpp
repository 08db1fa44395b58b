#include "vehicles/DrivableVehicle.h"

#include "combat/DriverStatus.h"
#include "combat/Faction.h"
#include "core/PoolManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "missions/GameEventManager.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleStatus.h"

#include <glm/geometric.hpp>

#include <stdexcept>

namespace Game::Vehicle {

namespace {
Game::GlobalComponent::Qwest::IEvent* Events() {
    auto* hub = Game::GlobalComponent::Qwest::GameEventManager::Instance();
    return hub ? hub->Event.get() : nullptr;
}
}  // namespace

void DrivableVehicle::Init() {
    if (!VehicleControllerPrefab)
        throw std::runtime_error(gameObject().Name() + " DrivableVehicle is missing VehicleControllerPrefab");
    if (VehicleStatus* status = GetVehicleStatus()) status->Initialization(true);
}

void DrivableVehicle::DeInit() {
    if (VehicleController* c = controller_.Get()) PoolManager::Instance()->ReturnToPool(&c->gameObject());
    controller_.Reset();
}

engine::Rigidbody* DrivableVehicle::MainRigidbody() {
    if (!mainRigidbody_) mainRigidbody_ = gameObject().GetComponent<engine::Rigidbody>();
    return mainRigidbody_.Get();
}

VehicleStatus* DrivableVehicle::GetVehicleStatus() {
    if (!vehStatus_) vehStatus_ = gameObject().GetComponentInChildren<VehicleStatus>(true);
    return vehStatus_.Get();
}

bool DrivableVehicle::DriverIsVulnerable() {
    VehicleStatus* status = GetVehicleStatus();
    return !(status && status->IsArmored);
}

float DrivableVehicle::Speed() {
    engine::Rigidbody* body = MainRigidbody();
    return body ? glm::dot(body->Velocity(), transform().Forward()) * 3.6f : 0.f;
}

bool DrivableVehicle::IsAbleToEnter() {
    engine::Rigidbody* body = MainRigidbody();
    return !body || glm::length(body->Velocity()) < MaxSpeedToEnter;
}

bool DrivableVehicle::PointOnTheLeft(const engine::Vec3& pointPosition) {
    engine::Rigidbody* body = MainRigidbody();
    const engine::Vec3 c = body ? body->transform().Position() : transform().Position();
    const engine::Vec3 r = transform().Right();
    return glm::length(pointPosition - (c + r)) < glm::length(pointPosition - (c - r));
}

engine::Vec3 DrivableVehicle::GetExitPosition(bool toLeft) {
    const size_t index = toLeft ? 1 : 0;
    if (index < VehiclePoints.EnterFromPositions.size())
        if (engine::GameObject* point = VehiclePoints.EnterFromPositions[index].Get())
            return point->transform().Position();
    return transform().Position();
}

void DrivableVehicle::ChangeSubstrate(bool enabled) {
    if (engine::GameObject* substrate = VehicleSubstrateColider.Get()) substrate->SetActive(enabled);
    if (engine::GameObject* wheels = Wheels.Get()) wheels->SetActive(!enabled);
}

void DrivableVehicle::Drive(Game::Character::HitEntity* driver) {
    if (!VehicleControllerPrefab || controller_) return;
    ChangeSubstrate(false);
    if (!vehStatus_)
        if (VehicleStatus* status = GetVehicleStatus()) status->Initialization(true);
    if (VehicleStatus* status = vehStatus_.Get())
        if (driver) status->Faction = driver->Faction;
    if (engine::Rigidbody* body = MainRigidbody()) body->SetVelocity(engine::Vec3(0.f));
    PoolManager* pool = PoolManager::Instance();
    auto* c = pool->GetFromPool<VehicleController>(VehicleControllerPrefab.Get());
    if (!c) return;
    engine::Weak<engine::GameObject> simpleModel = SimpleModel;
    pool->AddBeforeReturnEvent(&c->gameObject(),
                               {this, "ShowSimpleModel", [simpleModel](engine::GameObject*) {
                                    if (engine::GameObject* m = simpleModel.Get()) m->SetActive(true);
                                }});
    c->transform().SetParent(&transform(), false);
    c->transform().SetLocalPosition(engine::Vec3(0.f));
    c->transform().SetLocalRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
    controller_ = c;
    c->Init(this);
    if (engine::GameObject* m = SimpleModel.Get()) m->SetActive(false);
    if (auto* events = Events()) events->GetIntoVehicleEvent(this);
}

void DrivableVehicle::GetOut() {
    CurrentDriver.Reset();
    if (VehicleController* c = controller_.Get()) {
        oldController_ = c;
        controller_.Reset();
        c->DeInit([this] {
            ChangeSubstrate(true);
            if (VehicleController* old = oldController_.Get())
                PoolManager::Instance()->ReturnToPool(&old->gameObject());
            oldController_.Reset();
            if (auto* events = Events()) events->GetOutVehicleEvent(this);
        });
    }
    if (VehicleStatus* status = GetVehicleStatus()) status->Faction = Game::Factions::Faction::NoneFaction;
}

void DrivableVehicle::ResetDriver() {
    CurrentDriver.Reset();
    if (VehicleStatus* status = GetVehicleStatus()) status->Faction = Game::Factions::Faction::NoneFaction;
}

}  // namespace Game::Vehicle
