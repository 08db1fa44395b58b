#pragma once
// Internal: the Bullet side of colliders and bodies. Included by the physics sources only.
#include "engine/math/Types.h"
#include "engine/scene/TransformWatch.h"

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Collider;
class Component;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::detail {

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3{v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat{q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Counts changes of what pair filters read of an object besides its layer (its owner, a body's
// shapes, ignored pairs): an object's filter word is worked out again only after one.
extern uint64_t g_filterChanges;
inline void FilterInputsChanged() {
    ++g_filterChanges;
}

// What a Bullet collision object stands for (its user pointer).
// Filters read it for every pair and ray candidate: what they need sits here, one hop away.
struct ObjectTag {
    Collider* collider = nullptr;        // static colliders and triggers that follow a body
    Rigidbody* body = nullptr;           // body compounds (the collider is found by child index)
    Rigidbody* owner = nullptr;          // the body the object moves with, if any
    const GameObject* object = nullptr;  // whose layer applies (read live: layers change freely)
    Collider* single = nullptr;          // a body's only shape, kept with its children list
    uint64_t id = 0;                     // instance id of `collider` or `single`
    btVector3 velocity{0.f, 0.f, 0.f};   // a body's linear velocity before the solver
    bool trigger = false;                // the collider's flag when attached (a change re-attaches)
};

struct WorldImpl;

// Queues a collider's own object, or a body, for the world's next pose sync when the watched
// transform moves (a body is also queued by the moving children of its shape).
class MoveWatch final : public TransformWatch {
public:
    WorldImpl* world = nullptr;
    Collider* collider = nullptr;  // the own object's pose to refresh, or else
    Rigidbody* body = nullptr;     // the body to check
    // Set while the world writes the pose it has just taken, which it reads back at once.
    bool muted = false;
    // Queues as for a move (a body's pending MovePosition); nothing while not watching.
    void Queue();

protected:
    void OnTransformStale() override {
        if (!muted) Queue();
    }
};

// Global settings that outlive the physics system (reset with the world).
struct Settings {
    btVector3 gravity{0.f, -9.81f, 0.f};
    uint32_t layerMatrix[32];
    bool allLayersCollide = true;  // no row of the matrix cleared: pair filters need no layers
    bool queriesHitTriggers = true;
    Settings();
    bool LayersCollide(int a, int b) const {
        return a < 0 || b < 0 || a >= 32 || b >= 32 || (layerMatrix[a] >> b & 1u) != 0;
    }
};
// Made on first use; filters and queries read them for every candidate, so the read is inline.
Settings& MakeSettings();
extern Settings* g_settings;
inline Settings& GetSettings() {
    return g_settings ? *g_settings : MakeSettings();
}

struct ColliderState {
    bool registered = false;
    bool dirty = true;
    size_t listIndex = 0;
    Rigidbody* body = nullptr;         // the body this collider is a shape of (or a trigger that follows it)
    GameObject* bodyObject = nullptr;  // the body's object when it is not the collider's own
    // Behaviours of the collider's object and of bodyObject, kept until their component lists
    // change (bodyObject's is dropped whenever bodyObject is set).
    struct Receivers {
        bool valid = false;
        uint32_t version = 0;
        uint8_t hooks = 0;  // the contact hooks any of them overrides (HookBit)
        uint8_t shared = 0;  // the hooks more than one of them overrides
        Component* only[6] = {};  // for each hook the one of them with it, unless shared
        // In component order, with the hooks each one overrides.
        std::vector<std::pair<Component*, uint8_t>> list;
    };
    Receivers receivers[2];
    void SetBodyObject(GameObject* go) {
        bodyObject = go;
        receivers[1].valid = false;
    }
    int childIndex = -1;                        // in the body's compound
    std::shared_ptr<btCollisionShape> shape;    // identical boxes and spheres share one
    std::unique_ptr<btCollisionObject> object;  // own object: static colliders and triggers on bodies
    ObjectTag tag;
    size_t watch = SIZE_MAX;  // entry in the world's pose watches while it has an own object
    MoveWatch objectWatch;    // on the transform, while it has an own object
    MoveWatch childWatch;     // on the transform, while it is a moving child of a body's shape
    bool queued = false;      // the own object is in the world's moved list
    btTransform childLocal;   // pose in the body frame, for compound children
    uint64_t childVersion = 0;  // of the Transform when childLocal was last checked against it
    uint64_t childLocalVersion = 0;  // of the transforms up to the body's then (VersionBelow)
    Vec3 scale{1.f};
    int ignores = 0;  // ignored pairs naming it, so that pair filters look them up only then
    btCollisionObject* BulletObject() const;
    bool Convex() const { return shape && shape->isConvex(); }
};

class MotionState : public btMotionState {
public:
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform&) override {}
};

struct BodyState {
    size_t listIndex = 0;
    bool registered = false;
    bool dirty = true;
    bool inWorld = false;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape>
        shape;  // compound or empty shape (null when the body uses its one collider's shape)
    MotionState motion;
    ObjectTag tag;
    std::vector<Collider*> children;        // compound child order
    std::vector<Collider*> triggers;        // trigger colliders that follow the body
    std::vector<Collider*> movingChildren;  // children on other objects (poses checked each step)
    uint64_t version = 0;
    MoveWatch watch;      // on the body's transform while registered
    bool queued = false;  // in the world's moved list
    btTransform comFrame = btTransform::getIdentity();  // centre-of-mass frame in object space
    btTransform comInverse = btTransform::getIdentity();  // its inverse, worked out with it
    bool comSet = false;
    Vec3 com{0.f};
    bool inertiaSet = false;
    Vec3 inertia{1.f};
    Quat inertiaRot{1.f, 0.f, 0.f, 0.f};
    btVector3 localInertia{1.f, 1.f, 1.f};
    Vec3 dv{0.f};
    Vec3 dw{0.f};        // angular impulse, divided by the inertia at the step
    Vec3 dwDirect{0.f};  // angular velocity change
    bool pushQueued = false;  // in the world's pushed list
    bool gravityQueued = false;  // its gravity switch is applied with the pushes
    Vec3 cachedVelocity{0.f}, cachedAngular{0.f};
    bool hasMovePos = false, hasMoveRot = false;
    Vec3 movePos{0.f};
    Quat moveRot{1.f, 0.f, 0.f, 0.f};
    bool sleepRequested = false;
    // Kinematic: posed since the step last took its pose, and at rest since (its velocity is
    // zero and its bounds are where they were).
    bool kinematicPosed = true, kinematicStill = false;
    int nesting = 0;  // bodies above it in the hierarchy (ragdoll bones), counted when built
    // Moving children's poses in the body frame: checked since the frame was last built, and the
    // body's scale at the last check.
    bool childrenChecked = false;
    Vec3 childScale{1.f};
    // The step that last passed the body over asleep instead of predicting its pose (the pose only
    // its bounds could read), with the velocities and time step the prediction would have taken.
    int64_t restStep = -1;
    btVector3 restLinear{0.f, 0.f, 0.f}, restAngular{0.f, 0.f, 0.f};
    btScalar restDt = 0.f;
    // Object pose from the Bullet body.
    void ObjectPose(Vec3& p, Quat& q) const;
    btTransform BodyFrameFor(const Vec3& p, const Quat& q) const { return ToBt(p, q) * comFrame; }
    // After every change of `children`.
    void ChildrenChanged();
};

// Pose of a collider's shape in world space (object pose, centre offset scaled).
btTransform ColliderWorldPose(const Collider& c);

}  // namespace engine::detail
