#pragma once
// Internal: the physics system's Bullet world and bookkeeping.
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/BoxBoxAlgorithm.h"
#include "engine/physics/detail/Broadphase.h"
#include "engine/physics/detail/BulletState.h"
#include "engine/physics/detail/CapsuleBoxAlgorithm.h"
#include "engine/physics/detail/IslandManager.h"
#include "engine/physics/detail/Solver.h"
#include "engine/physics/detail/TriggerAlgorithm.h"
#include "engine/scene/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {
class Component;
class Joint;
}  // namespace engine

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
    // As the library's, but a pair its filter has come to turn away while awake (a layer or an
    // ignored pair changed while it touched) drops its contacts, which the solver would go on
    // taking for as long as the two stay near; and a pair it lets through takes no points of the
    // collider pairs in it that are ignored.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
};

// Takes the points of a pair of objects but those of its ignored collider pairs (some shapes of a
// body ignore the other object's, others do not).
class IgnoringResult final : public btManifoldResult {
public:
    IgnoringResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const WorldImpl& impl)
        : btManifoldResult(a, b), impl_(impl) {}
    void addContactPoint(const btVector3& normalOnB, const btVector3& point, btScalar depth) override;

private:
    const WorldImpl& impl_;
};

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config);
    WorldImpl* impl = nullptr;
    // Counts the objects put into and taken out of the world.
    uint64_t objectChanges = 0;

    // The island manager keeps its list of moving objects until these change it.
    void addCollisionObject(btCollisionObject* o, int group, int mask) override;
    void addRigidBody(btRigidBody* b) override;
    void addRigidBody(btRigidBody* b, int group, int mask) override;
    void removeRigidBody(btRigidBody* b) override;
    void removeCollisionObject(btCollisionObject* o) override;

    // Bounds of what the step moves: awake bodies, kinematic bodies posed since and triggers that
    // follow bodies (the library would walk every object of the world, the city's thousands of
    // static ones included).
    void updateAabbs() override;

protected:
    // As the library's, without its damping: bodies here carry none (drag is applied before
    // integrating), and the library's would scale velocities by exactly one through two powers.
    // A sleeping body's predicted pose is read only by a refresh of its bounds while it sleeps
    // (which works it out then): it is not predicted every step.
    void predictUnconstraintMotion(btScalar dt) override;
    // No body asks for swept contacts: only the hit fractions the library would reset remain.
    void createPredictiveContacts(btScalar dt) override;
    void solveConstraints(btContactSolverInfo& info) override;
    void integrateTransforms(btScalar dt) override;
    void saveKinematicState(btScalar dt) override;
    // Our motion states take no poses from the library (the write-back reads the bodies).
    void synchronizeMotionStates() override {}

private:
    IslandManager* islands_;
};

using PairKey = std::pair<uint64_t, uint64_t>;

struct PairRecord {
    PairKey key;
    Collider* a = nullptr;  // the lower instance id
    Collider* b = nullptr;
    Weak<Collider> wa, wb;  // set once the pair is kept; checked before every delivery
    bool trigger = false;
    bool dropped = false;           // its exit went out already (removed after delivery)
    uint32_t first = 0, count = 0;  // contacts in the pool of its list; normals towards a
    Vec3 impulse{0.f};              // on a
    Vec3 relativeVelocity{0.f};     // velocity of b minus velocity of a
};

enum class Phase { Enter, Stay, Exit };

struct PairEvent {
    uint32_t index;  // in the exits or in the pairs
    Phase phase;
    bool exit;
};

struct WorldImpl {
    WorldImpl();

    btDefaultCollisionConfiguration config;
    CapsuleBoxAlgorithm::CreateFunc capsuleBox{false}, boxCapsule{true};
    BoxBoxAlgorithm::CreateFunc boxBox;
    Dispatcher dispatcher;
    Broadphase broadphase;
    Solver solver;
    DynamicsWorld world;
    PairFilter filter;

    // Own collision objects (static colliders, triggers on bodies) and the Transform version
    // their pose was taken at.
    struct PoseWatch {
        const Transform* transform;
        uint64_t version;
        Collider* collider;
    };
    static constexpr size_t kNoWatch = SIZE_MAX;
    std::vector<PoseWatch> watches;
    // What moved since the last pose sync (told by transform watches), and the batch in work with
    // each one's place in the full lists (read once for the sort, not at every comparison).
    std::vector<Collider*> movedObjects;
    std::vector<Rigidbody*> movedBodies;
    // Moved kinematic bodies a query sync passed over (still queued): no query reads their pose,
    // which only the step takes, so the step's own sync takes them.
    std::vector<Rigidbody*> heldBodies;
    std::vector<std::pair<size_t, Collider*>> objectBatch;
    std::vector<std::pair<size_t, Rigidbody*>> bodyBatch;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<Rigidbody*> nestedWrites;         // write-back scratch: bodies under other bodies
    std::vector<Rigidbody*> pushed;               // registered bodies pushed since the last step
    // Objects whose bounds the step may refresh (triggers that follow bodies, and bodies in the
    // world), with their place in the library's order of objects, sorted by it; made again when
    // objects come or go.
    struct BoundsEntry {
        int index;
        btCollisionObject* object;
        Rigidbody* body;  // null for a trigger
    };
    std::vector<BoundsEntry> boundsOrder;
    uint64_t boundsOrderAt = UINT64_MAX;
    std::vector<Joint*> joints;
    std::vector<Collider*> dirtyColliders;
    std::vector<Rigidbody*> dirtyBodies;
    bool anyDirty = false;
    // Ignored collider pairs, with the colliders (each one's count of them kept up to date).
    std::map<PairKey, std::pair<Collider*, Collider*>> ignored;
    bool ignoresAdded = false;  // since the last step: points kept from before go at the next
    // Live shapes by kind and size, so that thousands of equal boxes cost one shape in the cache.
    using ShapeKey = std::tuple<int, float, float, float, float>;
    std::map<ShapeKey, std::weak_ptr<btCollisionShape>> sharedShapes;
    size_t pruneShapesAt = 64;
    // Touching pairs sorted by key, with their contact pools; reused from step to step.
    std::vector<PairRecord> pairs, fresh, exits, sorted;
    std::vector<uint32_t> order;
    std::vector<uint64_t> packed;
    std::vector<ContactPoint> pairContacts, freshContacts;
    std::vector<PairEvent> events;
    bool delivering = false;
    // Per nesting level of notifications (a receiver may disable a collider, which notifies).
    struct Scratch {
        Collision collision;
        std::vector<Weak<Component>> alive;
        ColliderState::Receivers scanned;  // of an object whose collider is gone
    };
    std::vector<std::unique_ptr<Scratch>> scratch;
    size_t scratchDepth = 0;
    int dropDepth = 0;  // exits of a removed collider being delivered
    std::vector<std::pair<int, std::function<void(float)>>> hooks;
    int nextHook = 0;
    int64_t steps = 0;
    // The size of the broadphase's fixed tree at its last rebuild, and its count of changes then.
    int fixedTreeLeaves = 0;
    uint64_t fixedTreeRebuiltAt = 0;

    static Collider* Resolve(const btCollisionObject* o, int index);
    // Whether the points on `o` must be resolved one by one (a body of several shapes).
    static bool PerPoint(const btCollisionObject* o);
    bool Ignored(const Collider* a, const Collider* b) const;
    bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;
    // Whether the colliders of a point's parts (child indices) are an ignored pair.
    bool IgnoredParts(const btCollisionObject* a, int ia, const btCollisionObject* b, int ib) const;
    // The points of ignored collider pairs kept in the contacts since before they were ignored.
    void DropIgnoredPoints();
    void BeforeSolve();
    void BeforeIntegrate(const btAlignedObjectArray<btRigidBody*>& moving, btScalar dt);
    void SaveKinematicStates(btScalar dt);
    // Before a refresh of a sleeping body's bounds: the pose the step would have predicted for it.
    void PredictAtRest(BodyState& st) const;
    void UpdateBounds();

    std::shared_ptr<btCollisionShape> ShareShape(btCollisionShape* made);
    void RemoveObject(Collider* c);
    void Attach(Collider* c);
    void MarkBody(Rigidbody* b);
    void MarkCollider(Collider* c);
    void QueueObject(Collider* c);
    void QueueBody(Rigidbody* b);
    void WatchMoves(MoveWatch& w, Transform& t, Collider* c, Rigidbody* b);
    void StopObjectWatch(Collider* c);
    void StopBodyWatch(Rigidbody* b);
    void ReleaseJoints();
    void ReleaseJoints(const btRigidBody* body);
    void RemoveBody(Rigidbody* r);
    void RebuildBody(Rigidbody* r);
    void ProcessDirty();
    // `forQueries`: what no query can see waits for the next full sync (held bodies).
    void SyncPoses(bool forQueries);
    void Sync(bool forQueries = false);
    void KeepFixedTreeTight();

    void ApplyPushes(float dt);
    void WriteBack();
    void WriteBack(Rigidbody& body);
    void CollectPairs();
    static void MakeCollision(Collision& c, const PairRecord& rec, const ContactPoint* contacts, bool forA);
    Scratch& EnterScratch();
    template <typename Fn>
    void ForEachReceiver(Collider* self, const Weak<Collider>& selfAlive, uint8_t hook, Scratch& s, Fn&& fn);
    void Notify(const PairRecord& rec, Phase phase, const ContactPoint* contacts);
    void DeliverEvents();
    void DropPairs(Collider* c);
    void Step(float dt);
};

}  // namespace engine::detail
