#include "engine/physics/HingeJoint.h"

#include "engine/physics/detail/BulletState.h"

#include <glm/trigonometric.hpp>

namespace engine {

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

btTypedConstraint* HingeJoint::Create(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                      const btTransform& frameB) {
    // Bullet's hinge turns about frame Z: turn the frames so that Z is the joint axis.
    btTransform xToZ(btQuaternion(btVector3(0, 1, 0), -SIMD_HALF_PI));
    return new btHingeConstraint(a, b, frameA * xToZ, frameB * xToZ, false);
}

void HingeJoint::Configure() {
    auto* c = static_cast<btHingeConstraint*>(constraint_);
    if (useLimits_)
        c->setLimit(glm::radians(std::min(limits_.min, limits_.max)), glm::radians(std::max(limits_.min, limits_.max)),
                    0.9f, 0.3f, 1.f);
    else
        c->setLimit(1.f, -1.f);
    ApplyDrive();
    c->getRigidBodyA().activate(true);
    c->getRigidBodyB().activate(true);
}

void HingeJoint::ApplyDrive() {
    auto* c = static_cast<btHingeConstraint*>(constraint_);
    float dt = 0.02f;
    if (useSpring_) {
        float error = glm::radians(spring_.targetPosition) - c->getHingeAngle();
        float target = spring_.damper > 0.f ? spring_.spring * error / spring_.damper : error / dt;
        c->enableAngularMotor(true, target, std::abs(spring_.spring * error) * dt + 1e-3f);
    } else if (useMotor_) {
        c->enableAngularMotor(true, glm::radians(motor_.targetVelocity), motor_.force * dt);
    } else {
        c->enableMotor(false);
    }
}

float HingeJoint::Angle() const {
    if (!constraint_) return 0.f;
    return glm::degrees(static_cast<btHingeConstraint*>(constraint_)->getHingeAngle());
}

}  // namespace engine
