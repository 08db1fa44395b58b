#pragma once
// The wheels that steer; the first is the front wheel of two-wheelers.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class WheelCollider;
}

namespace Game::Vehicle {

class SteeringWheels : public engine::Component {
public:
    std::vector<engine::Weak<engine::WheelCollider>> Wheels;
};

}  // namespace Game::Vehicle
