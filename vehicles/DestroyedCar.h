#pragma once
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

#include <vector>

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace Game::Vehicle {

// The wreck left by a destroyed vehicle: flings its wheels off and puts them back before it goes
// back to its pool.
class DestroyedCar : public engine::Behaviour {
public:
    std::vector<engine::Weak<engine::Rigidbody>> LeftWheels;
    std::vector<engine::Weak<engine::Rigidbody>> RightWheels;
    float WheelPushStrength = 10.f;

    void Init();
    void DeInitWithDelay(float delay);

private:
    struct StartedTranform {
        engine::Weak<engine::GameObject> Object;
        engine::Vec3 LocalPosition{0.f};
        engine::Quat LocalRotation{1.f, 0.f, 0.f, 0.f};
    };
    engine::Routine ReturnAfter(float delay);
    std::vector<StartedTranform> startedTranforms;
};

}  // namespace Game::Vehicle
