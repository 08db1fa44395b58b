#pragma once
// A sensor volume of an autopilot car: reports every collider staying inside it to the autopilot
// among its parents.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Game::Vehicle {

class Autopilot;

class CollisionTrigger : public engine::Behaviour {
public:
    enum class Sensor : int { Front = 0, Right = 1, Left = 2, RightBlocking = 3, LeftBlocking = 4 };

    Sensor SensorType = Sensor::Front;

    void Awake() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    engine::Weak<Autopilot> autopilot_;
};

}  // namespace Game::Vehicle
