#pragma once
// The pooled cheap look-alike of an AI vehicle's driver: a posed model on the seat and the
// driver's hit entity at the seat, so the driver can be shot through the window. It takes the
// dead pose when the driver dies in the seat.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "player/Multicast.h"

namespace engine {
class Transform;
}
namespace Game::Character {
class HitEntity;
}
namespace Game::Enemy {
class BaseStatusNPC;
class DriverStatus;
}

namespace Game::Vehicle {

class DrivableVehicle;

class DummyDriver : public engine::Behaviour {
public:
    static constexpr float CorpseFallAnimationLength = 1.7f;
    static constexpr float DropForce = 20000.f;

    // Templates: the seated model, the full character, the seat's hit entity.
    engine::Weak<engine::GameObject> DriverModel;
    engine::Weak<engine::GameObject> DriverNPC;
    engine::Weak<engine::GameObject> DriverVehStatusPrefab;
    float forceGetOutAnimationLength = 3.f;
    float getOutAnimationLength = 2.8f;
    bool DriverDead = false;
    engine::Weak<Game::Enemy::DriverStatus> DriverStatus;

    // Raised once when the driver has got out, then cleared.
    Game::Character::Multicast<> DummyExitEvent;

    bool HaveDriver() const { return static_cast<bool>(initedDriverModel_); }
    bool DriverOnVehicle() const { return driverOnVehicle_; }
    DrivableVehicle* Vehicle() const { return localDrivableVehicle_.Get(); }

    // Seats the driver in `vehicle` (right after being parented under it).
    void InitDriver(DrivableVehicle* vehicle);
    // Model and status object back to their pools.
    void DeInitDriver();
    // The driver died in the seat: dead pose, the AI driver stops, the vehicle stops.
    void DriverDie();
    // The vehicle's traffic driver, when it has one, goes back to the pool.
    void DeInitTrafficDriver();
    // The driver gets out as a full character (pulled out when `force`), placed at the vehicle's
    // exit, and turns on `disturber`; the look-alike then goes back to the pool.
    void InitOutOfVehicle(bool force, Game::Character::HitEntity* disturber, bool isReplaceOnRagdoll);
    Game::Enemy::BaseStatusNPC* InitedStatusNPC() const { return initedStatusNpc_.Get(); }
    // The seated driver is thrown out at once as a ragdoll pushed along `direction` (times
    // DropForce), and turns on `disturber`; the look-alike goes back to the pool.
    void DropRagdoll(Game::Character::HitEntity* disturber, const engine::Vec3& direction, bool canWakeUp,
                     bool isOnWater, float waterHight);

    // Poses `model` on `ideal` by bone names: local pose copied, then the namesake children.
    static void CopyTransformRecurse(const engine::Transform& ideal, engine::Transform& model);

    // What the bounded run reports: drivers who got out as characters (and of them pulled out), and
    // those thrown out as ragdolls.
    struct RunStats {
        int gotOut = 0;
        int pulledOut = 0;
        int thrown = 0;
    };
    static RunStats& Stats();

private:
    engine::Routine GetOut(bool force, engine::Weak<Game::Character::HitEntity> disturber, bool isReplaceOnRagdoll);
    engine::Weak<engine::GameObject> initedDriverModel_;
    engine::Weak<Game::Enemy::BaseStatusNPC> initedStatusNpc_;
    engine::Weak<engine::GameObject> npc_;
    engine::Weak<engine::GameObject> driverStatusGO_;
    engine::Weak<DrivableVehicle> localDrivableVehicle_;
    bool driverOnVehicle_ = false;
    uint64_t diedHandle_ = 0;
    uint64_t damageHandle_ = 0;
};

}  // namespace Game::Vehicle
