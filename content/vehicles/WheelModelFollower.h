#pragma once
// Puts a car's visible wheel where its wheel collider says it is (suspension, steer and spin).
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <cstdint>

namespace engine {
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace content::vehicles {

class WheelModelFollower : public engine::Behaviour {
public:
    engine::Weak<engine::WheelCollider> Wheel;
    engine::Weak<engine::GameObject> Model;

    void LateUpdate() override;

private:
    // What the model was last placed from. A wheel's spin and suspension change only in the steps
    // of an awake, non-kinematic body, so a parked car's wheels are left where they are.
    engine::Weak<engine::Rigidbody> body_;
    uint64_t wheelVersion_ = 0;
    uint64_t modelVersion_ = 0;
    float steer_ = 0.f;
    float travel_ = 0.f;
    bool grounded_ = false;
    bool placed_ = false;
};

}  // namespace content::vehicles
