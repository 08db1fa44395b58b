/*
 * Ends the drive of a transformer car by swapping the driver for a robot. DropPassangers halts the
 * car, takes a robot from the pool, hooks up its return and death, and has its Transformer unfold
 * out of the car before this driver returns to the pool. The TrafficManager slot taken for the
 * robot is freed by the hook that runs before the robot's return.
 */
#include "vehicles/TransformerAutopilot.h"

#include "core/PoolManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "player/HitEntity.h"
#include "vehicles/CarTransformer.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/TrafficManager.h"
#include "vehicles/Transformer.h"

namespace Game::Vehicle {

void TransformerAutopilot::DropPassangers() {
    DriverExit = true;
    isWorking_ = false;
    HoldVehicle();
    StopAgent();
    DrivableVehicle* vehicle = drivableVehicle_.Get();
    // The robot's prefab comes from the CarTransformer on the vehicle; without it no robot
    // appears, but the driver still leaves.
    const CarTransformer* link = vehicle ? vehicle->GetComponent<CarTransformer>() : nullptr;
    PoolManager* pool = PoolManager::Instance();
    engine::GameObject* robot =
        link && link->NPCRobotPrefab
            ? pool->GetFromPool(link->NPCRobotPrefab.Get(), vehicle->transform().Position(), vehicle->transform().Rotation())
            : nullptr;
    auto* traffic = Game::Traffic::TrafficManager::TryInstance();
    if (robot) {
        transformer = robot;
        // The hook can run long after this call, so it keeps weak references and looks the manager
        // up again. DeInit there stops a transformation still playing and lets the robot be set up
        // afresh on its next use.
        engine::Weak<engine::GameObject> robotRef(robot);
        Game::Traffic::TrafficManager::BeforeReturn(robot, this, "robot slot", [robotRef] {
            if (auto* t = Game::Traffic::TrafficManager::TryInstance()) t->FreeTransformerVehicleSlot();
            if (engine::GameObject* r = robotRef.Get())
                if (auto* tr = r->GetComponent<::Transformer>()) tr->DeInit();
        });
        if (auto* status = robot->GetComponent<Game::Character::HitEntity>()) {
            engine::Weak<TransformerAutopilot> self(this);
            // The handle is kept so that ChangeDropedCopKillEvent can remove this handler later.
            robotKillHandle_ = status->DiedEvent.Add([self] {
                if (TransformerAutopilot* a = self.Get()) a->DropedCopKillEvent();
            });
        }
        if (traffic) traffic->TakeTransformerVehicleSlot();
        if (auto* tr = robot->GetComponent<::Transformer>()) {
            // A robot from the pool may be in robot form; marking it as Car makes Transform take
            // the unfolding branch with the vehicle given as its car.
            tr->currentForm = TransformerForm::Car;
            engine::GameObject* player = engine::GameObject::FindWithTag("Player");
            Game::Character::HitEntity* target = player ? player->GetComponentInParent<Game::Character::HitEntity>() : nullptr;
            tr->Transform(&vehicle->gameObject(), target);
            // No room above the car, or a try too soon: the robot stands up at once.
            if (!tr->Transformating()) tr->ResetToRobotForm(&vehicle->gameObject(), target);
        }
    }
    // The car goes back to the pool from the robot's unfolding; this driver leaves it now.
    if (pool->IsInUse(&gameObject())) pool->ReturnToPool(&gameObject());
}

void TransformerAutopilot::FreeSlotOnDrowning() {
    if (auto* traffic = Game::Traffic::TrafficManager::TryInstance()) traffic->FreeTransformerVehicleSlot();
}

// Unhooks the death handler from the robot. A handle of 0 means none is attached, so repeated
// calls, or calls after the robot is gone, do nothing more.
void TransformerAutopilot::ChangeDropedCopKillEvent() {
    engine::GameObject* robot = transformer.Get();
    if (auto* status = robot ? robot->GetComponent<Game::Character::HitEntity>() : nullptr; status && robotKillHandle_)
        status->DiedEvent.Remove(robotKillHandle_);
    robotKillHandle_ = 0;
}

}  // namespace Game::Vehicle
