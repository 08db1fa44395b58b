#pragma once
// Bends a two-bone arm (upper arm, forearm, hand) after animation so the hand reaches a target.
// Sits on the upper-arm bone; bones run along their local Y axis and bend about their forward axis.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

class RealFixedJoint : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> Forearm, Hand, Target, RooTransform;
    engine::Vec3 OfsetRotation{90.f, 0.f, 0.f};
    engine::Vec3 ForearmOfsetRotation{90.f, 0.f, 0.f};
    engine::Vec3 HandOfsetRotation{90.f, 0.f, 0.f};
    float Transition = 0.1f;
    float elbowAngle = 0.f;

    void Start() override;
    void LateUpdate() override;
    // One solve; LateUpdate runs it every frame once the pivots exist.
    void Solve();

    float UpperArmLength() const { return upperArm_; }
    float ForearmLength() const { return forearm_; }

private:
    engine::Weak<engine::GameObject> aimPivot_, rollPivot_;
    float upperArm_ = 0.f, forearm_ = 0.f, armLength_ = 0.f;
};
