/*
 * Gives a car the combat figures of the robot it carries, by copying them from the robot prefab's
 * status into the vehicle's own when the object awakes.
 */
#include "vehicles/CarTransformer.h"

#include "combat/HumanoidStatusNPC.h"
#include "engine/scene/GameObject.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleStatus.h"

namespace {

const Game::Enemy::HumanoidStatusNPC* RobotStatus(const engine::GameObject* robot) {
    return robot ? robot->GetComponent<Game::Enemy::HumanoidStatusNPC>() : nullptr;
}

}  // namespace

void CarTransformer::Awake() {
    const Game::Enemy::HumanoidStatusNPC* robot = RobotStatus(NPCRobotPrefab.Get());
    auto* vehicle = GetComponent<Game::Vehicle::DrivableVehicle>();
    Game::Vehicle::VehicleStatus* status = vehicle ? vehicle->GetVehicleStatus() : nullptr;
    // A prefab without a humanoid status, or a car without a vehicle status, leaves the car's own
    // figures in place.
    if (!robot || !status) return;
    status->Health.Max = robot->Health.Max;
    status->Health.Current = robot->Health.Current;
    status->Defence = robot->Defence;
    status->ExperienceForAKill = robot->ExperienceForAKill;
}

float CarTransformer::RobotMaxHealth() const {
    const Game::Enemy::HumanoidStatusNPC* robot = RobotStatus(NPCRobotPrefab.Get());
    return robot ? robot->Health.Max : 0.f;
}
