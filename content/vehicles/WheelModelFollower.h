#pragma once
// Puts a car's visible wheel where its wheel collider says it is (suspension, steer and spin).
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class WheelCollider;
}

namespace content::vehicles {

class WheelModelFollower : public engine::Behaviour {
public:
    engine::Weak<engine::WheelCollider> Wheel;
    engine::Weak<engine::GameObject> Model;

    void LateUpdate() override;
};

}  // namespace content::vehicles
