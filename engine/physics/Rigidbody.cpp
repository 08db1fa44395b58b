/*
 * Holds the settings of a body and passes changes on to Bullet by three routes. Setters for mass,
 * constraints, centre of mass and inertia store the value and mark a registered body dirty for the
 * physics world. Pushes add up in the shared BodyState as linear velocity change, angular impulse
 * and direct angular velocity change, and the body is queued for the next step. Velocity writes
 * reach a non-kinematic Bullet body at once, and a cached copy answers reads while no Bullet body
 * exists. Position and rotation go through the Transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <cmath>
#include <limits>

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace detail {
// Bullet places a body by its centre of mass, so the offset is taken off to get the object's
// origin. With a comInverse that shifts by (0,-1,0) and an unrotated body at (0,5,0), the origin
// comes out at (0,4,0).
void BodyState::ObjectPose(Vec3& p, Quat& q) const {
    btTransform t = body->getWorldTransform() * comInverse;
    p = FromBt(t.getOrigin());
    q = FromBt(t.getRotation());
}
}  // namespace detail

namespace {
// After a push: the step applies the pushes of the bodies that have one.
void Pushed(Rigidbody* b) {
    // Many pushes between two steps need one queue entry, since the sums live in the state. An
    // unregistered body keeps its sums but is not queued here.
    if (b->State().pushQueued || !b->State().registered) return;
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->QueuePush(b);
}

// Only a write that sets the body going wakes it and restarts its sleep timer: controllers write
// their velocity every frame, and a body told to keep still (or what it has) must still fall
// asleep once it rests. The timer counts only slow steps anyway, so a stop is no rest yet.
void SetBodyVelocity(btRigidBody& b, const btVector3& v, bool angular) {
    if ((angular ? b.getAngularVelocity() : b.getLinearVelocity()) == v) return;
    if (angular) b.setAngularVelocity(v);
    else b.setLinearVelocity(v);
    if (!v.isZero()) b.activate(true);
}

void Dirty(Rigidbody* b) {
    if (b->State().registered)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->MarkDirty(b);
}
}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) {}

Rigidbody::~Rigidbody() {
    if (state_->registered)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->Unregister(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Register(this); }
// Uses Find rather than Get, so that shutting down does not create a physics world just to leave
// it.
void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Unregister(this);
}
void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::SetMass(float m) {
    // The floor keeps mass_ above zero for the divisions in AddForce. Clamping before the
    // comparison means that repeating SetMass(0) is no change.
    m = std::max(m, 1e-7f);
    if (m == mass_) return;
    mass_ = m;
    Dirty(this);
}

// Taken up before the next step: gravity switched off and on again between two steps is no
// change, and must not wake a body resting under it.
void Rigidbody::SetUseGravity(bool g) {
    useGravity_ = g;
    if (state_->body) {
        state_->gravityQueued = true;
        Pushed(this);
    }
}

void Rigidbody::SetIsKinematic(bool k) {
    if (k == isKinematic_) return;
    isKinematic_ = k;
    Dirty(this);
}

void Rigidbody::SetConstraints(uint32_t c) {
    if (c == constraints_) return;
    constraints_ = c;
    Dirty(this);
}

// After a reset this reads whatever comFrame still holds until the world has updated the dirty
// body.
Vec3 Rigidbody::CenterOfMass() const {
    if (state_->comSet) return state_->com;
    return FromBt(state_->comFrame.getOrigin());
}
void Rigidbody::SetCenterOfMass(const Vec3& local) {
    state_->comSet = true;
    state_->com = local;
    Dirty(this);
}
void Rigidbody::ResetCenterOfMass() {
    state_->comSet = false;
    Dirty(this);
}
Vec3 Rigidbody::WorldCenterOfMass() const { return transform().TransformPoint(CenterOfMass()); }

Vec3 Rigidbody::InertiaTensor() const {
    if (state_->inertiaSet) return state_->inertia;
    return FromBt(state_->localInertia);
}
void Rigidbody::SetInertiaTensor(const Vec3& d) {
    state_->inertiaSet = true;
    state_->inertia = d;
    Dirty(this);
}
Quat Rigidbody::InertiaTensorRotation() const {
    if (state_->inertiaSet) return state_->inertiaRot;
    return FromBt(state_->comFrame.getRotation());
}
void Rigidbody::SetInertiaTensorRotation(const Quat& q) {
    // One flag covers both diagonal and rotation, so the computed diagonal is copied first. Once
    // inertiaSet is true, InertiaTensor() would return the stored value instead.
    if (!state_->inertiaSet) state_->inertia = InertiaTensor();
    state_->inertiaSet = true;
    state_->inertiaRot = q;
    Dirty(this);
}
void Rigidbody::ResetInertiaTensor() {
    state_->inertiaSet = false;
    Dirty(this);
}

Vec3 Rigidbody::Velocity() const {
    return state_->body ? FromBt(state_->body->getLinearVelocity()) : state_->cachedVelocity;
}
void Rigidbody::SetVelocity(const Vec3& v) {
    state_->cachedVelocity = v;
    if (auto* b = state_->body.get(); b && !isKinematic_) SetBodyVelocity(*b, ToBt(v), false);
}
Vec3 Rigidbody::AngularVelocity() const {
    return state_->body ? FromBt(state_->body->getAngularVelocity()) : state_->cachedAngular;
}
void Rigidbody::SetAngularVelocity(const Vec3& w) {
    Vec3 c = w;
    float len = glm::length(c);
    // Scales the whole vector so the axis is kept: with a limit of 7, (0,14,0) becomes (0,7,0). A
    // zero vector is never longer than the limit, so there is no division by zero.
    if (len > maxAngularVelocity_) c *= maxAngularVelocity_ / len;
    state_->cachedAngular = c;
    if (auto* b = state_->body.get(); b && !isKinematic_) SetBodyVelocity(*b, ToBt(c), true);
}
Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
    // Rotation adds w x r: spinning at (0,0,2), a point at (1,0,0) from the centre of mass gains
    // (0,2,0).
    return Velocity() + glm::cross(AngularVelocity(), p - WorldCenterOfMass());
}

Vec3 Rigidbody::Position() const { return transform().Position(); }
Quat Rigidbody::Rotation() const { return transform().Rotation(); }
// Placing a body where it stands is no move: a move wakes the body, and controllers hold their
// people on the ground every frame.
void Rigidbody::SetPosition(const Vec3& p) {
    if (p != Position()) transform().SetPosition(p);
}
void Rigidbody::SetRotation(const Quat& q) {
    const Quat now = Rotation();
    // The second comparison lets an unnormalised copy of the current rotation count as no move.
    if (q != now && glm::normalize(q) != now) transform().SetRotation(q);
}
void Rigidbody::MovePosition(const Vec3& p) {
    // A later call before the target is used replaces it. Position and rotation have separate
    // flags, so either can be moved alone.
    state_->hasMovePos = true;
    state_->movePos = p;
    state_->watch.Queue();
}
void Rigidbody::MoveRotation(const Quat& q) {
    state_->hasMoveRot = true;
    state_->moveRot = q;
    state_->watch.Queue();
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    if (isKinematic_) return;
    float dt = static_cast<float>(Time::FixedDeltaTime());
    switch (mode) {
        // Mass and step length are read at the call, so a later SetMass does not rescale what is
        // already summed. A force of 10 on mass 2 with a 0.02 step adds 0.1.
        case ForceMode::Force: state_->dv += f * (dt / mass_); break;
        case ForceMode::Acceleration: state_->dv += f * dt; break;
        case ForceMode::Impulse: state_->dv += f / mass_; break;
        case ForceMode::VelocityChange: state_->dv += f; break;
    }
    Pushed(this);
}

void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) { AddForce(transform().Rotation() * f, mode); }

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    if (isKinematic_) return;
    float dt = static_cast<float>(Time::FixedDeltaTime());
    // Force and impulse go through the inverse inertia, which is only known at the step.
    switch (mode) {
        // dw holds angular impulse and dwDirect holds angular velocity, so the two sums must stay
        // apart.
        case ForceMode::Force: state_->dw += t * dt; break;
        case ForceMode::Impulse: state_->dw += t; break;
        case ForceMode::Acceleration: state_->dwDirect += t * dt; break;
        case ForceMode::VelocityChange: state_->dwDirect += t; break;
    }
    Pushed(this);
}

void Rigidbody::AddRelativeTorque(const Vec3& t, ForceMode mode) { AddTorque(transform().Rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
    if (isKinematic_) return;
    AddForce(f, mode);
    // The same push expressed as a linear impulse, for its moment about the centre of mass.
    float dt = static_cast<float>(Time::FixedDeltaTime());
    // Even the mass-independent modes put their moment into dw, so mass is multiplied back in. A
    // velocity change of 3 on mass 2 is an impulse of 6, which at a perpendicular arm of 0.5 gives
    // a moment of 3.
    Vec3 j = f;
    switch (mode) {
        case ForceMode::Force: j = f * dt; break;
        case ForceMode::Acceleration: j = f * (dt * mass_); break;
        case ForceMode::Impulse: break;
        case ForceMode::VelocityChange: j = f * mass_; break;
    }
    state_->dw += glm::cross(p - WorldCenterOfMass(), j);
    Pushed(this);
}

void Rigidbody::AddImpulseAtArm(const Vec3& impulse, const Vec3& arm) {
    if (isKinematic_) return;
    AddForce(impulse, ForceMode::Impulse);
    // The arm must be in world axes, like the impulse: (0,2,0) at arm (1,0,0) adds (0,0,2).
    state_->dw += glm::cross(arm, impulse);
    Pushed(this);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (isKinematic_) return;
    // Without a usable collider the push lands on the centre of mass and so gives no spin.
    Vec3 closest = WorldCenterOfMass();
    float best = std::numeric_limits<float>::max();
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>()) {
        // Child colliders can belong to another body further down, and triggers are not solid.
        if (c->AttachedRigidbody() != this || c->IsTrigger()) continue;
        Vec3 q = c->ClosestPoint(position);
        float d = glm::length(q - position);
        if (d < best) {
            best = d;
            closest = q;
        }
    }
    float dist = glm::length(closest - position);
    if (radius > 0.f && dist > radius) return;
    // At distance 4 with radius 10 the scale is 0.6.
    float scale = radius > 0.f ? 1.f - dist / radius : 1.f;
    Vec3 from = position - Vec3{0.f, upwardsModifier, 0.f};
    Vec3 dir = WorldCenterOfMass() - from;
    // The centre of mass gives the direction when the closest point coincides with the lowered
    // origin, and straight up is the last resort. For an explosion at the origin, upwardsModifier
    // 3 and closest point (4,0,0), the direction is (0.8,0.6,0), while the fall-off still uses
    // distance 4.
    if (glm::length(closest - from) > 1e-5f) dir = closest - from;
    float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : Vec3{0.f, 1.f, 0.f};
    AddForceAtPosition(dir * (force * scale), closest, mode);
}

void Rigidbody::Sleep() {
    if (auto* b = state_->body.get()) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
    // Pushes still waiting are dropped too, or the next step would set the body moving again.
    state_->dv = state_->dw = state_->dwDirect = Vec3{0.f};
}

void Rigidbody::WakeUp() {
    if (auto* b = state_->body.get()) b->activate(true);
}

// A kinematic body, or one without a Bullet body, reports false.
bool Rigidbody::IsSleeping() const {
    auto* b = state_->body.get();
    return b && !isKinematic_ && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
