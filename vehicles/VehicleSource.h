#pragma once
// The child volume of a vehicle that sensors and AI drivers detect; leads back to its vehicle.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class BoxCollider;
}

namespace Game::Vehicle {

class DrivableVehicle;

class VehicleSource : public engine::Component {
public:
    engine::BoxCollider* SourceCollider();
    DrivableVehicle* RootVehicle();
    void SetRootVehicle(DrivableVehicle* v) { owner = v; }

private:
    engine::Weak<engine::BoxCollider> sourceCollider;
    engine::Weak<DrivableVehicle> owner;
};

}  // namespace Game::Vehicle
