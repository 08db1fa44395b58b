#pragma once
// The interior of motorcycles: the car interior's clips and exit time, with the helm that turns
// with the steering, the rider's model and the lean limit.
#include "vehicles/CarSpecific.h"

namespace Game::Vehicle {

class MotorcicleHandsPositionController;

class MotorcycleSpecific : public CarSpecific {
public:
    static constexpr float IKDriverUpdateTime = 3.f;

    engine::Weak<engine::GameObject> DriverModel;
    engine::Weak<engine::GameObject> Helm;
    float HelmAngle = 40.f;
    engine::Weak<engine::GameObject> FrontWheelPoint;
    engine::Weak<MotorcicleHandsPositionController> HandsController;
    float MaxLeanAngle = 35.f;
};

}  // namespace Game::Vehicle
