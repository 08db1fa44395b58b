#pragma once
// The sensor round a two-wheeler's rider: touching anything but the player or another sensor
// throws the rider off.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Game::Vehicle {

class VehicleController;

class BikeTrigger : public engine::Behaviour {
public:
    // Takes the controller of the vehicle it sits on.
    void Init();
    void OnTriggerEnter(engine::Collider& other) override;

    VehicleController* controller() const { return controller_.Get(); }

private:
    engine::Weak<VehicleController> controller_;
};

}  // namespace Game::Vehicle
