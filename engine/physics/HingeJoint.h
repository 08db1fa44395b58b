#pragma once
// Rotation about one axis only. Angles in degrees; motor velocity in degrees per second.
// The spring acts every step as a torque about the axis,
//   torque = spring * (targetPosition - angle) - damper * angular speed
// (angle in radians, speed in radians per second, so spring is N m per radian and damper
// N m s per radian); the damper is integrated implicitly, and a spring stiffer than the step can
// resolve acts as the stiffest one it can. While the spring is on, the motor is off.
#include "engine/physics/Joint.h"

namespace engine {

struct JointLimits {
    float min = 0.f;
    float max = 0.f;
};
struct JointMotor {
    float targetVelocity = 0.f;
    float force = 0.f;
};
struct JointSpring {
    float spring = 0.f;
    float damper = 0.f;
    float targetPosition = 0.f;
};

class HingeJoint : public Joint {
public:
    bool UseLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    const JointLimits& Limits() const { return limits_; }
    void SetLimits(const JointLimits& l);
    bool UseMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    const JointMotor& Motor() const { return motor_; }
    void SetMotor(const JointMotor& m);
    bool UseSpring() const { return useSpring_; }
    void SetUseSpring(bool on);
    const JointSpring& Spring() const { return spring_; }
    void SetSpring(const JointSpring& s);
    // Current angle about the axis, degrees, from the rest rotation (unset: the pose it was built in).
    float Angle() const;
    void BeforeStep(float dt) override;

protected:
    void Configure() override;
    btTypedConstraint* Create(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                              const btTransform& frameB) override;

private:
    void ApplyMotor();
    void ApplySpring(float dt);
    float dt_ = 0.02f;
    bool useLimits_ = false, useMotor_ = false, useSpring_ = false;
    JointLimits limits_;
    JointMotor motor_;
    JointSpring spring_;
};

}  // namespace engine
