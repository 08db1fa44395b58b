#include "engine/physics/HingeJoint.h"

#include "engine/physics/detail/BulletState.h"

#include <glm/trigonometric.hpp>

namespace engine {

namespace {
btGeneric6DofSpring2Constraint* As6Dof(btTypedConstraint* c) { return static_cast<btGeneric6DofSpring2Constraint*>(c); }
}  // namespace

void HingeJoint::SetUseLimits(bool on) {
    useLimits_ = on;
    if (constraint_) Configure();
}
void HingeJoint::SetLimits(const JointLimits& l) {
    limits_ = l;
    if (constraint_) Configure();
}
void HingeJoint::SetUseMotor(bool on) {
    useMotor_ = on;
    if (constraint_) Configure();
}
void HingeJoint::SetMotor(const JointMotor& m) {
    motor_ = m;
    if (constraint_) Configure();
}
void HingeJoint::SetUseSpring(bool on) {
    useSpring_ = on;
    if (constraint_) Configure();
}
void HingeJoint::SetSpring(const JointSpring& s) {
    spring_ = s;
    if (constraint_) Configure();
}

void HingeJoint::Configure() {
    auto* c = As6Dof(constraint_);
    // Free about the axis (lower above upper), locked about the two others.
    float lo = 1.f, hi = -1.f;
    if (useLimits_) {
        lo = glm::radians(std::min(limits_.min, limits_.max));
        hi = glm::radians(std::max(limits_.min, limits_.max));
    }
    c->setAngularLowerLimit(btVector3(lo, 0, 0));
    c->setAngularUpperLimit(btVector3(hi, 0, 0));
    c->enableMotor(3, useMotor_);
    c->setTargetVelocity(3, glm::radians(motor_.targetVelocity));
    c->setMaxMotorForce(3, motor_.force);
    c->enableSpring(3, useSpring_);
    c->setStiffness(3, spring_.spring);
    c->setDamping(3, spring_.damper);
    c->setEquilibriumPoint(3, glm::radians(spring_.targetPosition));
    c->getRigidBodyA().activate(true);
    c->getRigidBodyB().activate(true);
}

float HingeJoint::Angle() const {
    if (!constraint_) return 0.f;
    auto* c = As6Dof(constraint_);
    c->calculateTransforms();
    return glm::degrees(c->getAngle(0));
}

}  // namespace engine
