#pragma once
// Rotation about one axis only. Angles in degrees; motor velocity in degrees per second; the
// spring pulls towards its target with the motor's solver (force = spring * error + damper * speed).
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
    // Current angle about the axis, degrees, relative to the pose at creation.
    float Angle() const;
    // Internal: re-aims the spring each step.
    void ApplyDrive();

protected:
    void Configure() override;
    btTypedConstraint* Create(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                              const btTransform& frameB) override;

private:
    bool useLimits_ = false, useMotor_ = false, useSpring_ = false;
    JointLimits limits_;
    JointMotor motor_;
    JointSpring spring_;
};

}  // namespace engine
