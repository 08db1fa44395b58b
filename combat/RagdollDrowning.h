#pragma once
// Keeps a drowned ragdoll floating at the water's surface while the player can see it; out of
// sight the ragdoll is ended.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace Game::Enemy {

class RagdollDrowning : public engine::Behaviour {
public:
    static constexpr float FloatingForce = 1100.f;
    static constexpr float ClampVelocity = 0.5f;

    void Init(engine::Transform* hips, float hight);
    void FixedUpdate() override;
    void OnDisable() override { isInit_ = false; }

    bool IsInit() const { return isInit_; }

private:
    float waterHight_ = 0.f;
    engine::Weak<engine::Rigidbody> hips_;
    bool isInit_ = false;
};

}  // namespace Game::Enemy
