#pragma once
// The body's anti-tunnelling guard: while the body is off the ground, a ray along each physics
// step's movement finds a collider the body passed through within the step and puts the body
// back in front of it (a trigger passed is told the body entered it instead).
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <cstdint>

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace Game::Character {

namespace CharacterController {
class AnimationController;
}

class DontGoThroughThings : public engine::Behaviour {
public:
    static constexpr double minDeltaTime = 0.3;

    bool sendTriggerMessage = false;
    uint32_t layerMask = 0xFFFFFFFFu;
    float skinWidth = 0.1f;
    engine::Vec3 offset{0.f, 1.f, 0.f};

    void Start() override;
    void FixedUpdate() override;

    void SetPrevPostion(const engine::Vec3& position) { previousPosition = position; }
    void SetPrevPostion();
    float PartialExtent() const { return partialExtent; }

private:
    float minimumExtent = 0, partialExtent = 0;
    double previousTime = 0;
    engine::Vec3 previousPosition{0.f};
    engine::Rigidbody* myRigidbody = nullptr;
    engine::Collider* myCollider = nullptr;
    engine::Weak<CharacterController::AnimationController> controller;
};

}  // namespace Game::Character
