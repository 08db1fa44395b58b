#pragma once
// The interior of helicopters: the cabin's animator and how long getting out takes.
#include "engine/scene/Object.h"
#include "vehicles/VehicleSpecific.h"

namespace engine {
class Animator;
}

namespace Game::Vehicle {

class HelicopterSpecific : public VehicleSpecific {
public:
    static constexpr const char* OpenCabineTrigger = "Open";
    static constexpr const char* EnterAnimatorBool = "EnterIn";

    engine::Weak<engine::Animator> CabinAnimator;
    float GetOutAnimationTime = 3.f;
};

}  // namespace Game::Vehicle
