#pragma once
// The handlebar grips the rider's hands hold while shooting.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Game::Vehicle {

class MotorcicleHandsPositionController : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> leftIkPoint;
    engine::Weak<engine::GameObject> rightIkPoint;
};

}  // namespace Game::Vehicle
