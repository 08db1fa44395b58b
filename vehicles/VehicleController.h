#pragma once
// The pooled driving controller a vehicle borrows while the player drives it.
#include "camera/modes/ModeType.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <functional>
#include <string>

namespace Game::Vehicle {

class DrivableVehicle;

class VehicleController : public engine::Behaviour {
public:
    // The camera config mode and camera mode used while the player drives.
    std::string ConfigName = "Default";
    Game::Character::Modes::Type CameraModeType = Game::Character::Modes::Type::ThirdPersonVehicle;

    engine::Weak<DrivableVehicle> Vehicle;

    virtual void Init(DrivableVehicle* vehicle) { Vehicle = vehicle; }
    // Shuts the controller down; `finished` runs once the tear-down is complete.
    virtual void DeInit(std::function<void()> finished) {
        Vehicle.Reset();
        if (finished) finished();
    }
    virtual bool EnabledToExit() { return true; }
    virtual void StopVehicle(bool /*inMoment*/) {}
    virtual void Animate(DrivableVehicle* /*vehicle*/) {}
};

}  // namespace Game::Vehicle
