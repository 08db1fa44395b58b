#include "engine/physics/JointSet.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletState.h"
#include "engine/scene/GameObject.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

namespace {

// The point of a convex shape farthest along `dir`, in world space.
bool Support(Collider& c, const Vec3& dir, Vec3& out) {
    auto& st = c.State();
    if (!st.Convex()) return false;
    const btTransform pose = detail::ColliderWorldPose(c);
    const btVector3 local = pose.getBasis().transpose() * detail::ToBt(dir);
    out = detail::FromBt(pose * static_cast<const btConvexShape*>(st.shape.get())->localGetSupportingVertex(local));
    return true;
}

uint32_t CollidingLayers(int layer) {
    uint32_t mask = 0;
    for (int l = 0; l < 32; ++l)
        if (!Physics::GetIgnoreLayerCollision(layer, l)) mask |= 1u << l;
    return mask;
}

// Ground that will not give way this step: the set's own bodies and anything else that moves
// by itself meet it through ordinary contacts.
bool StillGround(const Collider& c) {
    const Rigidbody* rb = c.AttachedRigidbody();
    return !rb || rb->IsKinematic();
}

}  // namespace

void JointSet::OnEnable() {
    stale_ = true;
    world_ = &PhysicsWorld::Get();
    hook_ = world_->AddPreStepHook([this](float dt) { BeforeStep(dt); });
}

void JointSet::OnDisable() {
    if (world_ && PhysicsWorld::Find() == world_) world_->RemovePreStepHook(hook_);
    world_ = nullptr;
    hook_ = 0;
}

void JointSet::Collect() {
    members_.clear();
    stale_ = false;
    const std::vector<Collider*> shapes = gameObject().GetComponentsInChildren<Collider>();
    for (Rigidbody* rb : gameObject().GetComponentsInChildren<Rigidbody>()) {
        Member& m = members_.emplace_back();
        m.body = rb;
        for (Collider* c : shapes) {
            if (c->IsTrigger()) continue;
            Rigidbody* owner = c->AttachedRigidbody();
            // A shape of a body not yet attached: look again next step.
            if (!owner && c->GetComponentInParent<Rigidbody>()) stale_ = true;
            if (owner && owner == rb) m.shapes.push_back(c);
        }
    }
}

void JointSet::BeforeStep(float dt) {
    if (!(dt > 0.f)) return;
    if (stale_) Collect();
    const Vec3 gravity = Physics::gravity();
    velocities_.resize(members_.size());
    // The velocity each body will move with this step: the pushes queued for it and gravity.
    bool fast = false;
    for (size_t i = 0; i < members_.size(); ++i) {
        Rigidbody* rb = members_[i].body;
        Vec3& v = velocities_[i];
        v = Vec3{0.f};
        if (!rb->IsActiveAndEnabled() || rb->IsKinematic() || rb->IsSleeping()) continue;
        v = rb->Velocity() + rb->State().dv + (rb->UseGravity() ? gravity * dt : Vec3{0.f});
        fast = fast || glm::length(v) * dt > kContactDepth;
    }
    if (!fast) return;

    float need = 0.f;  // the slowing along `normal` that keeps every landing shallow
    Vec3 normal{0.f};
    for (size_t i = 0; i < members_.size(); ++i) {
        const Vec3& v = velocities_[i];
        const float speed = glm::length(v);
        const float travel = speed * dt;
        if (travel <= kContactDepth) continue;
        const Vec3 dir = v / speed;
        Rigidbody* rb = members_[i].body;
        const uint32_t mask = CollidingLayers(rb->gameObject().Layer());
        for (Collider* c : members_[i].shapes) {
            Vec3 lead;
            if (!Support(*c, dir, lead)) continue;
            RaycastHit hit;
            // From just inside the leading point, so that ground it already touches is met too.
            if (!Physics::Raycast(Ray{lead - dir * kContactDepth, dir}, &hit, travel + kContactDepth, mask,
                                  QueryTriggerInteraction::Ignore, StillGround))
                continue;
            const Vec3 n = hit.normal;
            Vec3 low;
            if (!Support(*c, -n, low)) continue;
            const float depthNow = glm::dot(n, hit.point - low);
            if (depthNow > kContactDepth) continue;  // already in contact: the solver has it
            const Vec3 pointVelocity = v + glm::cross(rb->AngularVelocity(), low - rb->WorldCenterOfMass());
            const float depthEnd = depthNow - glm::dot(n, pointVelocity) * dt;
            const float slow = (depthEnd - kContactDepth) / dt;
            if (slow > need) {
                need = slow;
                normal = n;
            }
        }
    }
    if (!(need > 0.f)) return;
    ++landings_;
    for (size_t i = 0; i < members_.size(); ++i) {
        const float towards = -glm::dot(normal, velocities_[i]);
        if (towards > 0.f) members_[i].body->AddForce(normal * std::min(need, towards), ForceMode::VelocityChange);
    }
}

}  // namespace engine
