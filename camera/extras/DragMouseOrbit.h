#pragma once
// A camera that orbits its target while the right mouse button drags, with momentum and zoom.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Transform;
}

namespace Game::Character {

class DragMouseOrbit : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> target;
    float distance = 5;
    float xSpeed = 120;
    float ySpeed = 120;
    float yMinLimit = -20;
    float yMaxLimit = 80;
    float distanceMin = 0.5f;
    float distanceMax = 15;
    float smoothTime = 2;

    float rotationYAxis = 0;
    float rotationXAxis = 0;
    float velocityX = 0;
    float velocityY = 0;

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Game::Character
