#pragma once
// The way ahead of a calm walker: a person, the hero or a vehicle just in front of it holds it up,
// and the way is free again a second after the last such contact. It looks twice a second, one
// sphere test ahead of the body in the physics step (placed before the walker on its object, so
// the walker's own half-second choice sees a fresh look), and counts the second down every frame.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>

namespace Game::Enemy {

class DummyNPCSensor : public engine::Behaviour {
public:
    // Held up for this long after the last contact.
    static constexpr float BlockedTime = 1.f;

    float CheckPeriod = 0.5f;
    float Radius = 0.35f;
    // The middle of the sphere in the body's frame: ahead of it, at its waist.
    engine::Vec3 Offset{0.f, 1.f, 0.75f};
    // People and vehicles; 0 takes the default.
    uint32_t LayerMask = 0;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

    bool CanMove() const { return counter <= 0.f; }
    // A contact in front: held up for BlockedTime from now.
    void Touch() { counter = BlockedTime; }
    void Reset();
    // One look ahead; true when something stands there.
    bool Probe();

    float counter = 0.f;

private:
    float untilCheck_ = 0.f;
};

}  // namespace Game::Enemy
