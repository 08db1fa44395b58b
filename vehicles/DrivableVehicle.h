#pragma once
// The root of every vehicle that can be entered. Parked or driven by the traffic it is a plain
// body; the player's drive borrows a pooled controller and gives it back on leaving.
#include "core/IInitable.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "vehicles/VehicleType.h"

#include <vector>

namespace engine {
class Rigidbody;
}
namespace Game::Character {
class HitEntity;
}
namespace Game::Enemy {
class DriverStatus;
}

namespace Game::Vehicle {

class VehicleController;
class VehicleSpecific;
class VehicleStatus;

class DrivableVehicle : public engine::Behaviour, public IInitable {
public:
    struct VehiclePointsContainer {
        engine::Weak<engine::GameObject> CenterOfMass;
        engine::Weak<engine::GameObject> DriverPosition;
        engine::Weak<engine::GameObject> TrafficDriverPosition;
        // 0 and 1 are the two entry sides.
        std::vector<engine::Weak<engine::GameObject>> EnterFromPositions;
        engine::Weak<engine::GameObject> JumpOutPosition;
        engine::Weak<engine::GameObject> leftHandIkPoint;
        engine::Weak<engine::GameObject> rightHandIkPoint;
    };

    static constexpr float MaxSpeedToEnter = 20.f;

    // Active while nobody drives the vehicle.
    engine::Weak<engine::GameObject> VehicleSubstrateColider;
    engine::Weak<engine::GameObject> Wheels;
    // The pooled driving controller's template; required.
    engine::Weak<engine::GameObject> VehicleControllerPrefab;
    // The low-detail exterior, shown while no controller is attached.
    engine::Weak<engine::GameObject> SimpleModel;
    // The pooled interior's template.
    engine::Weak<VehicleSpecific> VehicleSpecificPrefab;
    VehiclePointsContainer VehiclePoints;
    engine::Weak<Game::Enemy::DriverStatus> CurrentDriver;
    bool AnimateGetInOut = false;
    bool DeepInWater = false;

    // Pool set-up and tear-down.
    void Init() override;
    void DeInit() override;

    virtual VehicleType GetVehicleType() const { return VehicleType::Car; }
    virtual bool HasExitAnimation() const { return true; }
    virtual bool HasEnterAnimation() const { return true; }
    virtual bool IsControlsPlayerAnimations() const { return false; }
    virtual bool IsAbleToEnter();
    // True when the point lies on the side of the body's right axis.
    virtual bool PointOnTheLeft(const engine::Vec3& pointPosition);
    // The player takes the vehicle: a controller is attached and the hub hears of it.
    virtual void Drive(Game::Character::HitEntity* driver);
    // The player leaves: the controller shuts down and goes back to its pool.
    virtual void GetOut();
    virtual engine::Vec3 GetExitPosition(bool toLeft);
    virtual void OnDriverStatusDamageEvent(float /*damage*/, Game::Character::HitEntity* /*owner*/) {}

    VehicleController* controller() const { return controller_.Get(); }
    engine::Rigidbody* MainRigidbody();
    VehicleStatus* GetVehicleStatus();
    bool DriverIsVulnerable();
    // Signed forward speed in km/h.
    float Speed();
    void ResetDriver();

private:
    void ChangeSubstrate(bool enabled);

    engine::Weak<VehicleController> controller_;
    engine::Weak<VehicleController> oldController_;
    engine::Weak<VehicleStatus> vehStatus_;
    engine::Weak<engine::Rigidbody> mainRigidbody_;
};

}  // namespace Game::Vehicle
