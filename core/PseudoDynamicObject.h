#pragma once
// A street prop (lamp post, bin, bench) that stands still as a static object until a hard hit or
// a thrown force makes it a physics body for a while; switched off by its sector, it goes back to
// its initial pose as a static prop.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Rigidbody;
}

class PseudoDynamicObject : public engine::Behaviour {
public:
    static constexpr float RigidbodyClampSpeedPeriod = 5.f;

    int BodyMass = 100;
    float StayImpulse = 1000.f;
    float MaxVelocity = 75.f;
    bool isAnimated = false;
    bool IsDebug = false;

    void Awake() override;
    void OnDisable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Makes the prop loose (once) and applies the force and torque as impulses.
    void ReplaceOnDynamic(const engine::Vec3& force, const engine::Vec3& torque);
    engine::Routine ClampRigidbodySpeed(float seconds);

    bool IsDynamic() const { return alreadyDynamic_; }
    engine::Rigidbody* Body() const { return body_.Get(); }

private:
    void SetAnimationPlaying(bool playing);

    engine::Vec3 initialPosition_{0.f};
    engine::Quat initialRotation_{1.f, 0.f, 0.f, 0.f};
    engine::Weak<engine::Rigidbody> body_;
    bool alreadyDynamic_ = false;
};
