/*
 * Builds a Bullet constraint from the joint's settings, replaces it when they change and removes
 * it when overloaded. Setters that affect the frames mark the joint dirty and register it with the
 * world; Build then creates the constraint, lets the subclass configure it and adds it to the
 * simulation. CheckBreak reads the load that Bullet writes into the feedback record.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletState.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace engine {

using detail::ToBt;

struct Joint::Feedback {
    btJointFeedback fb;
};

Joint::Joint() = default;

Joint::~Joint() {
    if (constraint_) Release();
}

void Joint::SetConnectedBody(Rigidbody* b) {
    connected_ = b;
    MarkDirty();
}
void Joint::SetAnchor(const Vec3& a) {
    anchor_ = a;
    MarkDirty();
}
void Joint::SetAxis(const Vec3& a) {
    axis_ = a;
    MarkDirty();
}

void Joint::SetRestRotation(const Quat& localRotation) {
    restRotation_ = localRotation;
    hasRest_ = true;
    MarkDirty();
}

void Joint::SetSolverIterations(int n) {
    solverIterations_ = n > 0 ? n : 0;
    // Bullet takes -1 as no override, which is what zero means here.
    if (constraint_) constraint_->setOverrideNumSolverIterations(solverIterations_ > 0 ? solverIterations_ : -1);
}

void Joint::MarkDirty() {
    dirty_ = true;
    // An inactive joint only keeps the flag; OnEnable registers it later.
    if (IsActiveAndEnabled())
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->Register(this);
}

void Joint::OnEnable() {
    dirty_ = true;
    PhysicsWorld::Get().Register(this);
}

void Joint::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Unregister(this);
}

void Joint::OnDestroy() { OnDisable(); }

void Joint::Release() {
    if (constraint_) {
        // The world holds a raw pointer to the constraint, so it must be removed there before the
        // delete.
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->Bullet().removeConstraint(constraint_);
        delete constraint_;
        constraint_ = nullptr;
    }
    dirty_ = true;
}

void Joint::Detach() {
    delete constraint_;
    constraint_ = nullptr;
}

void Joint::Build() {
    // Cleared before the early return below, so a build that finds a body missing is not pending
    // again until something marks the joint.
    dirty_ = false;
    if (constraint_) {
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->Bullet().removeConstraint(constraint_);
        delete constraint_;
        constraint_ = nullptr;
    }
    PhysicsWorld* w = PhysicsWorld::Find();
    Rigidbody* a = GetComponent<Rigidbody>();
    Rigidbody* b = connected_.Get();
    if (broken_ || !w || !a || !a->State().inWorld || (b && !b->State().inWorld)) return;
    btRigidBody& ra = *a->State().body;
    btRigidBody& rb = b ? *b->State().body : btTypedConstraint::getFixedBody();
    btVector3 x = ToBt(glm::length(axis_) > 1e-6f ? glm::normalize(axis_) : Vec3{1.f, 0.f, 0.f});
    btVector3 y, z;
    btPlaneSpace1(x, y, z);
    // The constructor takes rows, so this order puts x, y and z into the columns and makes x the
    // joint axis.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    // The anchor is given in object space, while Bullet measures from the centre of mass; the
    // inverse of comFrame converts between them.
    btTransform frameA = a->State().comFrame.inverse() * btTransform(basis, ToBt(anchor_));
    // Both frames coincide in the world at build time, so the joint starts without error.
    // Unrotated, a joint frame at world x = 6 with body B at 4 gets an offset of 2.
    btTransform frameB = rb.getWorldTransform().inverse() * (ra.getWorldTransform() * frameA);
    // Only the rotation is replaced; the origin still comes from the current pose.
    if (b && hasRest_)
        frameB.setBasis(b->State().comFrame.getBasis().inverse() * btMatrix3x3(ToBt(restRotation_)) * basis);
    btTypedConstraint* c = Create(ra, rb, frameA, frameB);
    // Stored before Configure runs, because subclasses reach the constraint through this member.
    constraint_ = c;
    if (solverIterations_ > 0) c->setOverrideNumSolverIterations(solverIterations_);
    Configure();
    if (!feedback_) feedback_ = std::make_unique<Feedback>();
    // Bullet keeps a pointer to this record, so it lives on the heap and is zeroed for reuse; an
    // old load cannot break the new constraint.
    feedback_->fb = btJointFeedback();
    c->setJointFeedback(&feedback_->fb);
    c->enableFeedback(true);
    // The true flag turns off collisions between the two joined bodies.
    w->Bullet().addConstraint(c, true);
}

btTypedConstraint* Joint::Create(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB) {
    auto* c = new btGeneric6DofSpring2Constraint(a, b, frameA, frameB, RO_XYZ);
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    return c;
}

void Joint::CheckBreak(float) {
    if (!constraint_ || !feedback_) return;
    btJointFeedback& fb = feedback_->fb;
    float force = fb.m_appliedForceBodyA.length();
    float torque = fb.m_appliedTorqueBodyA.length();
    // Zeroed after reading, so a step in which the solver skips the joint does not report the old
    // load again.
    fb = btJointFeedback();
    if (force > breakForce_ || torque > breakTorque_) {
        Log::Info("Joint on {} broke (force {}, torque {})", Name(), force, torque);
        Release();
        broken_ = true;
        // Release has just set the flag; clearing it keeps a broken joint from asking for a
        // rebuild, and broken_ makes Build refuse one anyway.
        dirty_ = false;
    }
}

}  // namespace engine
