#include "engine/physics/WheelCollider.h"

#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Broadphase.h"
#include "engine/physics/detail/BulletState.h"
#include "engine/physics/detail/ShapeRay.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
// A body this still for this many steps, with every wheel down and no drive, goes to sleep.
constexpr float kRestSpeed = 0.05f;
constexpr int kRestSteps = 25;

}  // namespace

// What a wheel reads of each object round its body's wheels; a box's pose and half extents are
// worked out once a step, at the first wheel whose travel meets its bounds.
struct WheelCollider::Near {
    struct Object {
        const btCollisionObject* object;
        const Collider* collider;
        int layer;   // of the object's game object; -1 without one
        bool exact;  // a box that is no trigger: met exactly rather than by the library's ray
        bool prepared;
        btTransform pose;
        btVector3 half;
    };
    std::vector<Object> objects;
};

namespace {

// The broadphase objects round a body's wheels that a wheel could stand on: the trees walked as
// the library's own box query walks them (the moving tree, then the fixed one), so they come in
// its order, less the body's own shapes and triggers, which no wheel stands on.
class NearObjects {
public:
    // The leaves of the tree of objects at rest round a body's wheels, found for a wider box and
    // kept while no change of that tree touches the box: a step's search keeps those in its own
    // box, in the walk's order (a leaf in the box lies in every node above it, so the wider walk
    // meets it in the same turn).
    struct FixedReach {
        uint64_t changes = 0;
        bool valid = false;
        btDbvtVolume box;
        std::vector<const btDbvtNode*> leaves;
    };

    WheelCollider::Near& Find(const detail::Broadphase& broadphase, const Vec3& lo, const Vec3& hi,
                              const Rigidbody* body, FixedReach& fixed) {
        out_.objects.clear();
        const btDbvtVolume box = btDbvtVolume::FromMM(detail::ToBt(lo), detail::ToBt(hi));
        detail::ForEachLeafIn(broadphase.m_sets[0], box, stack_, [&](const btDbvtNode* n) { Take(n, body); });
        const detail::TreeChanges& changes = broadphase.FixedTreeChanges();
        if (!fixed.valid || !fixed.box.Contain(box) || changes.Touched(fixed.changes, fixed.box)) {
            // Wide enough for a car at speed to keep it for several steps.
            const Vec3 reach{kFixedReach};
            fixed.box = btDbvtVolume::FromMM(detail::ToBt(lo - reach), detail::ToBt(hi + reach));
            fixed.leaves.clear();
            detail::ForEachLeafIn(broadphase.m_sets[1], fixed.box, stack_,
                                  [&](const btDbvtNode* n) { fixed.leaves.push_back(n); });
            fixed.valid = true;
        }
        fixed.changes = changes.Count();
        for (const btDbvtNode* n : fixed.leaves)
            if (Intersect(n->volume, box)) Take(n, body);
        return out_;
    }

private:
    static constexpr float kFixedReach = 2.f;

    void Take(const btDbvtNode* n, const Rigidbody* body) {
        const auto* o = static_cast<const btCollisionObject*>(static_cast<btDbvtProxy*>(n->data)->m_clientObject);
        const auto* tag = static_cast<const detail::ObjectTag*>(o->getUserPointer());
        if (!tag || tag->trigger || tag->owner == body || tag->body == body) return;
        const Collider* c = tag->collider ? tag->collider : tag->single;
        // BoxCollider is final: comparing types is the cast's answer without its search.
        const bool box = c && typeid(*c) == typeid(BoxCollider) && !c->IsTrigger();
        out_.objects.push_back({o, c, tag->object ? tag->object->Layer() : -1, box, false, {}, {}});
    }

    WheelCollider::Near out_;
    std::vector<const btDbvtNode*> stack_;
};

// The wheels of the world, grouped per body. The groups are kept from step to step and made
// again only when a wheel joins, leaves or finds another body above it.
class WheelSystem : public System {
public:
    ~WheelSystem() override {
        if (physics_ && PhysicsWorld::Find() == physics_) physics_->RemovePreStepHook(hook_);
    }

    static WheelSystem* Find() { return World::Get().GetSystem<WheelSystem>(); }

    void Join(WheelCollider* w) {
        if (!physics_) {
            physics_ = &PhysicsWorld::Get();
            hook_ = physics_->AddPreStepHook([this](float dt) { Step(dt); });
        }
        wheels_.push_back(w);
        regroup_ = true;
    }
    void Leave(WheelCollider* w) {
        wheels_.erase(std::remove(wheels_.begin(), wheels_.end(), w), wheels_.end());
        regroup_ = true;
    }

private:
    struct BodyGroup {
        Rigidbody* body = nullptr;  // compared only until the wheels confirm it
        uint64_t bodyId = 0;
        std::vector<WheelCollider*> wheels;
        NearObjects::FixedReach fixed;
    };

    // Whether every wheel still has the body it was grouped under.
    bool GroupsHold() const {
        for (const BodyGroup& g : groups_)
            for (const WheelCollider* w : g.wheels)
                if (w->AttachedRigidbody() != g.body) return false;
        for (const WheelCollider* w : loose_)
            if (w->AttachedRigidbody()) return false;
        return true;
    }

    // Wheels of one body side by side, bodies by id, each body's wheels in joining order.
    void Regroup() {
        regroup_ = false;
        groups_.clear();
        loose_.clear();
        std::unordered_map<Rigidbody*, size_t> index;
        for (WheelCollider* w : wheels_) {
            Rigidbody* b = w->AttachedRigidbody();
            if (!b) {
                loose_.push_back(w);
                continue;
            }
            auto [it, added] = index.try_emplace(b, groups_.size());
            if (added) {
                BodyGroup& g = groups_.emplace_back();
                g.body = b;
                g.bodyId = b->InstanceId();
            }
            groups_[it->second].wheels.push_back(w);
        }
        std::stable_sort(groups_.begin(), groups_.end(),
                         [](const BodyGroup& a, const BodyGroup& b) { return a.bodyId < b.bodyId; });
    }

    void Step(float dt) {
        if (wheels_.empty()) return;
        // A wheel finds another body only when some object's parent or components change.
        const uint64_t structure = GameObject::StructureChanges();
        if (regroup_ || (structure != groupedAt_ && !GroupsHold())) Regroup();
        groupedAt_ = structure;
        stepped_ = 0;
        for (const BodyGroup& g : groups_)
            if (!g.body->IsKinematic()) stepped_ += g.wheels.size();
        for (BodyGroup& g : groups_)
            if (!g.body->IsKinematic() && !g.body->IsSleeping()) StepBody(g, dt);
    }

    void StepBody(BodyGroup& g, float dt) {
        Rigidbody* body = g.body;
        // One broadphase search for all the body's wheels: what lies round their travels.
        Vec3 lo{std::numeric_limits<float>::max()}, hi{-std::numeric_limits<float>::max()};
        for (WheelCollider* w : g.wheels) {
            Vec3 a, b;
            w->BeginStep(a, b);
            lo = glm::min(lo, glm::min(a, b));
            hi = glm::max(hi, glm::max(a, b));
        }
        WheelCollider::Near& near = near_.Find(*static_cast<const detail::Broadphase*>(physics_->Bullet().getBroadphase()),
                                      lo - Vec3{0.01f}, hi + Vec3{0.01f}, body, g.fixed);
        int grounded = 0;
        bool driven = false;
        for (WheelCollider* w : g.wheels) {
            if (w->Probe(body, near)) ++grounded;
            if (w->MotorTorque() != 0.f) driven = true;
        }
        const WheelCollider::BodyFrame frame(body, dt);
        for (WheelCollider* w : g.wheels) {
            if (w->IsGrounded())
                w->Apply(frame, grounded, dt);
            else
                w->ApplyAirborne(dt);
        }
        // Parked: let it sleep rather than balance on its springs forever.
        const bool still = grounded == int(g.wheels.size()) && !driven && glm::length(body->Velocity()) < kRestSpeed &&
                           glm::length(body->AngularVelocity()) < kRestSpeed;
        auto& rest = restSteps_[g.bodyId];
        rest = still ? rest + 1 : 0;
        if (rest >= kRestSteps) {
            rest = 0;
            body->Sleep();
        }
        if (restSteps_.size() > 4 * stepped_ + 16) restSteps_.clear();
    }

    PhysicsWorld* physics_ = nullptr;
    int hook_ = 0;
    std::vector<WheelCollider*> wheels_;
    bool regroup_ = true;
    uint64_t groupedAt_ = 0;  // the structure count the groups were last confirmed at
    std::vector<BodyGroup> groups_;
    std::vector<WheelCollider*> loose_;  // no body above them
    size_t stepped_ = 0;                 // wheels of bodies that are not kinematic, this step
    // Steps parked in a row, by body id; forgotten now and then, when many bodies have come and gone.
    std::unordered_map<uint64_t, int> restSteps_;
    NearObjects near_;
};

// Exact entry of a ray into a box collider of that pose and half extents (the library's convex ray
// cast drifts by centimetres to decimetres on large boxes, and the suspension stands on this
// distance). False on a miss.
bool RayIntoBox(const btTransform& pose, const btVector3& half, const Vec3& origin, const Vec3& dir,
                float maxDistance, float& distance, Vec3& normal) {
    btScalar fraction;
    btVector3 n;
    if (!detail::RayEntersBox(half, pose.invXform(detail::ToBt(origin)),
                              pose.getBasis().transpose() * detail::ToBt(dir * maxDistance), fraction, n))
        return false;
    distance = fraction * maxDistance;
    normal = detail::FromBt(pose.getBasis() * n);
    return true;
}

// Inverse world inertia applied to a vector.
Vec3 InvInertia(const WheelCollider::BodyFrame& body, const Vec3& v) {
    if (const btMatrix3x3* i = body.inverseInertia) return detail::FromBt(*i * detail::ToBt(v));
    return Vec3{0.f};
}

// Mass felt by an impulse along `dir` at `arm` from the centre of mass.
float EffectiveMass(const WheelCollider::BodyFrame& body, const Vec3& arm, const Vec3& dir) {
    Vec3 rn = glm::cross(arm, dir);
    float k = body.inverseMass + glm::dot(rn, InvInertia(body, rn));
    return k > 0.f ? 1.f / k : body.body->Mass();
}

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
    slip = std::fabs(slip);
    float v;
    if (slip <= extremumSlip)
        v = extremumValue;
    else if (slip >= asymptoteSlip || asymptoteSlip <= extremumSlip)
        v = asymptoteValue;
    else
        v = extremumValue + (asymptoteValue - extremumValue) * (slip - extremumSlip) / (asymptoteSlip - extremumSlip);
    return v * stiffness;
}

void WheelCollider::SetMotorTorque(float t) {
    motorTorque_ = t;
    if (t != 0.f)
        if (Rigidbody* b = AttachedRigidbody(); b && b->IsSleeping()) b->WakeUp();
}

float WheelCollider::Rpm() const { return omega_ * 60.f / kTwoPi; }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

Vec3 WheelCollider::MountPosition() const { return transform().TransformPoint(center_); }

const Quat& WheelCollider::SteerTurn() const {
    if (steerAngle_ != pose_.steerKept) {
        // A turn about up alone; it places models only, so single precision does.
        const float half = glm::radians(steerAngle_) * 0.5f;
        pose_.steerTurn = Quat{std::cos(half), 0.f, std::sin(half), 0.f};
        pose_.steerKept = steerAngle_;
    }
    return pose_.steerTurn;
}

Quat WheelCollider::SteerAboutUp() const {
    // As math::AngleAxis(steerAngle_, up_) works it out, with the half angle's sine and cosine
    // kept while the steer angle holds (rear wheels never steer).
    if (steerAngle_ != steerHalf_.deg || !steerHalf_.valid) {
        const double half = 0.5 * steerAngle_ * (3.14159265358979323846 / 180.0);
        steerHalf_ = {steerAngle_, std::sin(half), std::cos(half), true};
    }
    const Vec3& a = up_;
    const double len = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z);
    if (len < 1e-12) return Quat{1.f, 0.f, 0.f, 0.f};
    const double s = steerHalf_.sin / len;
    return Quat{static_cast<float>(steerHalf_.cos), static_cast<float>(a.x * s), static_cast<float>(a.y * s),
                static_cast<float>(a.z * s)};
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    const float len = SuspensionLength();
    PoseCache& c = pose_;
    const uint64_t version = t.Version();
    if (version != c.version || len != c.length || steerAngle_ != c.steer || spinAngle_ != c.spin ||
        center_ != c.center) {
        c.version = version;
        c.center = center_;
        c.length = len;
        c.steer = steerAngle_;
        c.spin = spinAngle_;
        c.position = MountPosition() - t.Up() * len;
        c.rotation = t.Rotation() * SteerTurn() * math::AngleAxis(spinAngle_, Vec3{1.f, 0.f, 0.f});
    }
    position = c.position;
    rotation = c.rotation;
}

void WheelCollider::GetLocalPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    const Quat& r = t.LocalRotation();
    position = t.LocalPosition() + r * (t.LocalScale() * center_ - Vec3{0.f, SuspensionLength(), 0.f});
    // The steer turn about up times the spin about the axle, multiplied out: models of moving cars
    // are placed with it every frame.
    const Quat& steer = SteerTurn();
    const float half = glm::radians(spinAngle_) * 0.5f;
    const float c = std::cos(half), s = std::sin(half);
    rotation = r * Quat{steer.w * c, steer.w * s, steer.y * c, -steer.y * s};
}

Rigidbody* WheelCollider::AttachedRigidbody() const {
    BodyLink& k = bodyLink_;
    const GameObject* own = &gameObject();
    // An active object's parents are all active, so the search's answer depends only on the
    // chain's links and component lists.
    if (k.depth > 0 && own->ActiveInHierarchy()) {
        const GameObject* g = own;
        int i = 0;
        for (; i < k.depth && g == k.chain[i] && g->ComponentsVersion() == k.versions[i]; ++i) {
            const Transform* up = g->transform().Parent();
            g = up ? &up->gameObject() : nullptr;
        }
        // The last link is the body's object, or the root when none was found.
        if (i == k.depth && (k.found || !g)) {
            if (!k.found) return nullptr;
            if (Rigidbody* b = k.body.Get()) return b;
        }
    }
    k.depth = 0;
    k.found = false;
    k.body.Reset();
    if (!own->ActiveInHierarchy()) return GetComponentInParent<Rigidbody>();
    int depth = 0;
    for (const GameObject* g = own; g;) {
        if (depth == BodyLink::kMaxDepth) return GetComponentInParent<Rigidbody>();
        k.chain[depth] = g;
        k.versions[depth] = g->ComponentsVersion();
        ++depth;
        if (Rigidbody* b = g->GetComponent<Rigidbody>()) {
            k.depth = depth;
            k.found = true;
            k.body = b;
            return b;
        }
        const Transform* up = g->transform().Parent();
        g = up ? &up->gameObject() : nullptr;
    }
    k.depth = depth;
    return nullptr;
}

void WheelCollider::OnEnable() { World::Get().GetOrAddSystem<WheelSystem>().Join(this); }

void WheelCollider::OnDisable() {
    if (WheelSystem* s = WheelSystem::Find()) s->Leave(this);
    grounded_ = false;
    suspensionLength_ = suspensionDistance_;
    PoseChanged();
}

void WheelCollider::BeginStep(Vec3& mount, Vec3& end) {
    const Transform& t = transform();
    const Quat r = t.Rotation();
    up_ = r * Vec3{0.f, 1.f, 0.f};
    forwardAxis_ = r * Vec3{0.f, 0.f, 1.f};
    mount_ = t.TransformPoint(center_);
    mount = mount_;
    end = mount_ - up_ * (suspensionDistance_ + radius_);
}

bool WheelCollider::Probe(Rigidbody* body, Near& near) {
    const Vec3 mount = mount_;
    float reach = suspensionDistance_ + radius_;
    // What the wheel's layer collides with, minus the own body.
    // (a row of the layer matrix: bit l is whether `layer` collides with l)
    int layer = gameObject().Layer();
    uint32_t mask = layer < 0 || layer >= 32 ? 0xFFFFFFFFu : detail::GetSettings().layerMatrix[layer];
    // Boxes (most of the ground) are met exactly; other shapes by the library's ray, which is
    // exact on meshes.
    const Vec3 down = -up_;
    const float lengthBefore = SuspensionLength();
    grounded_ = false;
    float groundDistance = reach;
    Vec3 groundNormal{0.f, 1.f, 0.f};
    Collider* groundCollider = nullptr;
    bool needRay = false;
    // Candidates by their bounds alone: the library's narrow phase is as loose as its ray.
    const Vec3 end = mount + down * reach;
    const btVector3 lo = detail::ToBt(glm::min(mount, end) - Vec3{0.01f});
    const btVector3 hi = detail::ToBt(glm::max(mount, end) + Vec3{0.01f});
    for (Near::Object& n : near.objects) {
        const btBroadphaseProxy* proxy = n.object->getBroadphaseHandle();
        if (proxy && !TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, lo, hi)) continue;
        if (n.layer < 0 || !(mask >> n.layer & 1u)) continue;
        if (!n.exact) {
            needRay = true;
            continue;
        }
        if (!n.prepared) {
            const auto& box = static_cast<const BoxCollider&>(*n.collider);
            n.pose = detail::ColliderWorldPose(box);
            n.half = detail::ToBt(box.Size() * glm::abs(box.transform().LossyScale()) * 0.5f);
            n.prepared = true;
        }
        float d;
        Vec3 nrm;
        if (RayIntoBox(n.pose, n.half, mount, down, reach, d, nrm) && d < groundDistance) {
            grounded_ = true;
            groundDistance = d;
            groundNormal = nrm;
            groundCollider = const_cast<Collider*>(n.collider);
        }
    }
    if (needRay) {
        RaycastHit hits[6];
        int n = Physics::RaycastNonAlloc(Ray{mount, down}, hits, 6, reach, mask, QueryTriggerInteraction::Ignore);
        for (int i = 0; i < n; ++i) {
            const RaycastHit& h = hits[i];
            if (h.rigidbody == body) continue;
            // Boxes standing alone were measured above.
            if (dynamic_cast<const BoxCollider*>(h.collider) && !h.rigidbody) continue;
            if (h.distance < groundDistance) {
                grounded_ = true;
                groundDistance = h.distance;
                groundNormal = h.normal;
                groundCollider = h.collider;
            }
            break;
        }
    }
    if (!grounded_) {
        suspensionLength_ = suspensionDistance_;
        if (suspensionLength_ != lengthBefore) PoseChanged();
        hit_.force = 0.f;
        return false;
    }
    suspensionLength_ = std::clamp(groundDistance - radius_, 0.f, suspensionDistance_);
    if (suspensionLength_ != lengthBefore) PoseChanged();
    hit_.point = mount - up_ * groundDistance;
    hit_.normal = groundNormal;
    hit_.collider = groundCollider;
    // The rolling direction on the ground plane, turned by the steer angle.
    const Vec3 fwd = SteerAboutUp() * forwardAxis_;
    Vec3 n0 = hit_.normal;
    Vec3 f = fwd - n0 * glm::dot(fwd, n0);
    float fl = glm::length(f);
    hit_.forwardDir = fl > 1e-4f ? f / fl : forwardAxis_;
    hit_.sidewaysDir = glm::normalize(glm::cross(n0, hit_.forwardDir));
    groundDistance_ = groundDistance;
    return true;
}

WheelCollider::BodyFrame::BodyFrame(Rigidbody* b, float dt)
    : body(b),
      centerOfMass(b->WorldCenterOfMass()),
      velocity(b->Velocity()),
      angularVelocity(b->AngularVelocity()),
      fall(b->UseGravity() ? Physics::gravity() * dt : Vec3{0.f}),
      inverseMass(1.f / b->Mass()) {
    if (auto* bt = b->State().body.get()) inverseInertia = &bt->getInvInertiaTensorWorld();
}

void WheelCollider::Apply(const BodyFrame& body, int groundedOnBody, float dt) {
    const float n = float(std::max(1, groundedOnBody));
    const Vec3 com = body.centerOfMass;
    const Vec3 centre = mount_ - up_ * suspensionLength_;
    const Vec3 arm = centre - com;
    const Vec3 v = body.velocity + glm::cross(body.angularVelocity, centre - com);

    // Suspension: spring about the target point of the travel, damper on the compression speed,
    // and a stiff stop once the wheel is pressed past its travel.
    float x = suspensionDistance_ + radius_ - groundDistance_;  // compression
    float vUp = glm::dot(v, up_);
    float load = spring_.spring * (x - spring_.targetPosition * suspensionDistance_) - spring_.damper * vUp;
    if (x > suspensionDistance_) load += spring_.spring * 10.f * (x - suspensionDistance_);
    load = std::max(0.f, load);
    hit_.force = load;
    Vec3 impulse = up_ * (load * dt);

    // Tyre: the wheel's spin and the body's speed along the rolling direction meet at the
    // contact; each wheel solves its own share of the body's mass (a body's wheels act together).
    const Vec3 f = hit_.forwardDir, s = hit_.sidewaysDir;
    const float inertia = 0.5f * mass_ * radius_ * radius_;
    const float mf = EffectiveMass(body, arm, f) / n;
    const float ms = EffectiveMass(body, arm, s) / n;
    const float vf = glm::dot(v, f), vs = glm::dot(v, s);
    // The grip that holds meets what gravity adds over this step as well, so a braked body at rest
    // on a slope stands still instead of creeping down at a step's worth of fall.
    const Vec3 fall = body.fall;
    const float vfHold = vf + glm::dot(fall, f), vsHold = vs + glm::dot(fall, s);

    omega_ += motorTorque_ * dt / inertia;
    float slip = omega_ * radius_ - vf;
    float maxF = forward_.Evaluate(slip) * load * dt;
    float brakeImpulse = brakeTorque_ * dt;
    float jf;
    // Can the brake hold the wheel still against the tyre? Then the wheel is locked.
    bool locked = false;
    if (brakeImpulse > 0.f) {
        float jLock = std::clamp(-vfHold * mf, -maxF, maxF);
        // Spin impulse the brake must absorb: the wheel's own plus the tyre's reaction.
        float need = inertia * omega_ + jLock * radius_;
        if (std::fabs(need) <= brakeImpulse) {
            locked = true;
            jf = jLock;
            omega_ = 0.f;
        } else {
            omega_ -= std::copysign(brakeImpulse, omega_ + jLock * radius_ / inertia) / inertia;
        }
    }
    if (!locked) {
        slip = omega_ * radius_ - vf;
        jf = std::clamp(slip / (1.f / mf + radius_ * radius_ / inertia), -maxF, maxF);
        omega_ -= jf * radius_ / inertia;
    }
    // Rolling resistance of the bearing.
    float damp = dampingRate_ * dt / inertia;
    omega_ = std::fabs(omega_) <= damp ? 0.f : omega_ - std::copysign(damp, omega_);

    float maxS = sideways_.Evaluate(vs) * load * dt;
    float js = std::clamp(-vsHold * ms, -maxS, maxS);
    hit_.forwardSlip = omega_ * radius_ - vf;
    hit_.sidewaysSlip = vs;

    impulse += f * jf + s * js;
    body.body->AddImpulseAtArm(impulse, arm);
    Spin(dt);
}

void WheelCollider::Spin(float dt) {
    const float spin = std::fmod(spinAngle_ + glm::degrees(omega_ * dt), 360.f);
    if (spin != spinAngle_) PoseChanged();
    spinAngle_ = spin;
}

void WheelCollider::ApplyAirborne(float dt) {
    float inertia = 0.5f * mass_ * radius_ * radius_;
    omega_ += motorTorque_ * dt / inertia;
    float stop = (brakeTorque_ + dampingRate_) * dt / inertia;
    omega_ = std::fabs(omega_) <= stop ? 0.f : omega_ - std::copysign(stop, omega_);
    Spin(dt);
}

}  // namespace engine
