/*
 * Ties a collider's life to the physics world and answers geometric queries about it. Enabling
 * registers it, disabling or destroying unregisters it, and a changed parameter marks a registered
 * collider dirty. Queries combine the Transform with the subclass's shape functions. Outside
 * OnEnable the world is looked up with Find and tested for null, so teardown also works once the
 * world is gone.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

namespace detail {

btCollisionObject* ColliderState::BulletObject() const {
    if (object) return object.get();
    return nullptr;
}

// Scale enters only through the centre point here; the shape itself is built already scaled, so
// the pose is a pure rotation and translation.
btTransform ColliderWorldPose(const Collider& c) {
    const Transform& t = c.transform();
    return ToBt(t.TransformPoint(c.ShapeCenter()), t.Rotation());
}

}  // namespace detail

bool Bounds::Contains(const Vec3& p) const {
    Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Vec3 Bounds::ClosestPoint(const Vec3& p) const { return glm::clamp(p, Min(), Max()); }

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() {
    PhysicsWorld* w = PhysicsWorld::Find();
    if (w && state_->registered) w->Unregister(this);
    // A collider that never woke gets no OnDestroy, and its ignored pairs name it.
    if (w && state_->ignores > 0) w->ForgetIgnores(this);
}

void Collider::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World::Get().OnComponentActiveChanged(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // An unregistered collider needs no mark, since there is no world entry to update.
    if (state_->registered)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->MarkDirty(this);
}

void Collider::OnEnable() { PhysicsWorld::Get().Register(this); }

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Unregister(this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) {
        w->Unregister(this);
        w->ForgetIgnores(this);
    }
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The cached body holds only while registered and not dirty; otherwise the parents are
    // searched, so a collider waiting for its update still gets an answer.
    if (state_->registered && !state_->dirty) return state_->body;
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::GetBounds() const {
    Vec3 scale = glm::abs(transform().LossyScale());
    std::unique_ptr<btCollisionShape> temp;
    const btCollisionShape* shape = state_->shape.get();
    // The cached shape fits only the scale it was built for. Otherwise a temporary one is built
    // and freed on return, leaving the cached state untouched.
    if (!shape || state_->scale != scale) {
        temp.reset(BuildShape(scale));
        shape = temp.get();
    }
    btTransform pose = detail::ColliderWorldPose(*this);
    if (!shape) return Bounds{detail::FromBt(pose.getOrigin()), Vec3{0.f}};
    btVector3 mn, mx;
    shape->getAabb(pose, mn, mx);
    // Corners at 1 and 4 on one axis give centre 2.5 and extent 1.5.
    return Bounds{detail::FromBt((mn + mx) * 0.5f), detail::FromBt((mx - mn) * 0.5f)};
}

Vec3 Collider::ClosestPoint(const Vec3& p) const {
    const Transform& t = transform();
    Vec3 scale = glm::abs(t.LossyScale());
    Vec3 c = t.TransformPoint(ShapeCenter());
    Quat r = t.Rotation();
    // Only translation and rotation are undone, not scale, because ClosestPointLocal works with
    // scaled dimensions; distances therefore stay in world units.
    Vec3 local = glm::inverse(r) * (p - c);
    return c + r * ClosestPointLocal(local, scale);
}

}  // namespace engine
