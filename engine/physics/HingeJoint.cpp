#include "engine/physics/HingeJoint.h"

#include "engine/physics/detail/BulletState.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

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
    // Bullet's hinge turns about frame Z: turn the frames so that Z is the joint axis (not its
    // opposite, so that angles and motor speeds are positive about the axis).
    btTransform xToZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    return new btHingeConstraint(a, b, frameA * xToZ, frameB * xToZ, false);
}

void HingeJoint::Configure() {
    auto* c = static_cast<btHingeConstraint*>(constraint_);
    if (useLimits_)
        c->setLimit(glm::radians(std::min(limits_.min, limits_.max)),
                    glm::radians(std::max(limits_.min, limits_.max)), 0.9f, 0.3f, 1.f);
    else
        c->setLimit(1.f, -1.f);
    ApplyMotor();
    c->getRigidBodyA().activate(true);
    c->getRigidBodyB().activate(true);
}

void HingeJoint::ApplyMotor() {
    auto* c = static_cast<btHingeConstraint*>(constraint_);
    if (useMotor_ && !useSpring_)
        c->enableAngularMotor(true, glm::radians(motor_.targetVelocity), motor_.force * dt_);
    else
        c->enableMotor(false);
}

void HingeJoint::BeforeStep(float dt) {
    if (!constraint_ || !(dt > 0.f)) return;
    if (dt != dt_) {
        dt_ = dt;
        ApplyMotor();
    }
    if (useSpring_) ApplySpring(dt);
}

void HingeJoint::ApplySpring(float dt) {
    auto* c = static_cast<btHingeConstraint*>(constraint_);
    btRigidBody& a = c->getRigidBodyA();
    btRigidBody& b = c->getRigidBodyB();
    // Joined bodies share an island: no moving body awake means the spring has settled.
    auto awake = [](const btRigidBody& r) { return !r.isStaticOrKinematicObject() && r.isActive(); };
    if (!awake(a) && !awake(b)) return;
    btVector3 axis = a.getWorldTransform().getBasis() * c->getAFrame().getBasis().getColumn(2);
    btVector3 pivot = a.getWorldTransform() * c->getAFrame().getOrigin();
    // Inertia about the hinge line (through the pivot) of each body, combined in series.
    auto inverseInertia = [&](const btRigidBody& r) -> btScalar {
        btScalar angular = axis.dot(r.getInvInertiaTensorWorld() * axis);
        if (!(angular > 0.f)) return 0.f;
        btVector3 off = r.getCenterOfMassPosition() - pivot;
        off -= axis * off.dot(axis);
        btScalar inertia = 1.f / angular + (r.getInvMass() > 0.f ? off.length2() / r.getInvMass() : 0.f);
        return 1.f / inertia;
    };
    btScalar inv = inverseInertia(a) + inverseInertia(b);
    if (!(inv > 0.f)) return;
    btScalar inertia = 1.f / inv;
    // The hinge angle grows as A turns about the axis relative to B.
    btScalar speed = (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis);
    btScalar error = btNormalizeAngle(glm::radians(spring_.targetPosition) - c->getHingeAngle());
    btScalar k = std::min(std::max(spring_.spring, 0.f), inertia / (dt * dt));
    btScalar damper = std::max(spring_.damper, 0.f);
    btScalar newSpeed = (inertia * speed + dt * k * error) / (inertia + dt * damper);
    btScalar impulse = inertia * (newSpeed - speed);
    // Bullet's sleep thresholds would stop a slow swing short of the target: stay awake while
    // the spring still moves the door, unless a limit holds it off the target.
    float angle = glm::degrees(c->getHingeAngle());
    bool held = useLimits_ && ((error > 0.f && angle >= std::max(limits_.min, limits_.max) - 0.1f) ||
                               (error < 0.f && angle <= std::min(limits_.min, limits_.max) + 0.1f));
    if (!held && (std::abs(error) > 1e-3f || std::abs(speed) > 1e-3f)) {
        if (!a.isStaticOrKinematicObject()) a.activate();
        if (!b.isStaticOrKinematicObject()) b.activate();
    }
    a.applyTorqueImpulse(axis * impulse);
    b.applyTorqueImpulse(-axis * impulse);
}

float HingeJoint::Angle() const {
    if (!constraint_) return 0.f;
    return glm::degrees(static_cast<btHingeConstraint*>(constraint_)->getHingeAngle());
}

}  // namespace engine
