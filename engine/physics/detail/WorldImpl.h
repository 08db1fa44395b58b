#pragma once
// Internal: the physics system's Bullet world and bookkeeping.
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/BulletState.h"
#include "engine/scene/Object.h"

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace engine {
class Joint;
}

namespace engine::detail {

struct WorldImpl;

class PairFilter : public btOverlapFilterCallback {
public:
    WorldImpl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    WorldImpl* impl = nullptr;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    WorldImpl* impl = nullptr;

protected:
    void solveConstraints(btContactSolverInfo& info) override;
    void integrateTransforms(btScalar dt) override;
};

using PairKey = std::pair<uint64_t, uint64_t>;

struct PairRecord {
    PairKey key;
    Weak<Collider> a, b;  // a has the lower instance id
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // normals towards a
    Vec3 impulse{0.f};                   // on a
    Vec3 relativeVelocity{0.f};          // velocity of b minus velocity of a
};

enum class Phase { Enter, Stay, Exit };

struct WorldImpl {
    WorldImpl();

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world;
    PairFilter filter;

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<Joint*> joints;
    std::vector<Collider*> dirtyColliders;
    std::vector<Rigidbody*> dirtyBodies;
    bool anyDirty = false;
    std::set<PairKey> ignored;
    std::vector<PairRecord> pairs, fresh;
    std::map<PairKey, size_t> index;
    std::vector<std::pair<int, std::function<void(float)>>> hooks;
    int nextHook = 0;
    int64_t steps = 0;
    int64_t syncFrame = -1, syncStep = -1;

    static Rigidbody* OwnerBody(const btCollisionObject* o);
    static int ObjectLayer(const btCollisionObject* o);
    static Collider* Resolve(const btCollisionObject* o, int index);
    bool Ignored(const Collider* a, const Collider* b) const;
    bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;
    void BeforeSolve();
    void BeforeIntegrate(btScalar dt);

    void RemoveObject(Collider* c);
    void Attach(Collider* c);
    void MarkBody(Rigidbody* b);
    void MarkCollider(Collider* c);
    void ReleaseJoints();
    void RemoveBody(Rigidbody* r);
    void RebuildBody(Rigidbody* r);
    void ProcessDirty();
    void SyncPoses();
    void Sync();

    void ApplyPushes(float dt);
    void WriteBack();
    void CollectPairs();
    Collision MakeCollision(const PairRecord& rec, bool forA);
    void Notify(const PairRecord& rec, Phase phase);
    void DeliverEvents();
    void DropPairs(Collider* c);
    void Step(float dt);
};

}  // namespace engine::detail
