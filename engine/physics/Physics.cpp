/*
 * Answers ray, sphere sweep and overlap queries against the physics world, and edits the global
 * gravity, trigger and layer settings. A query first lets the world sync, then a collector
 * receives raw hits from Bullet or from the closed-form box test, maps each to its collider,
 * filters it and keeps one entry per collider. Rays walk the two broadphase trees themselves and
 * shrink their reach as hits come in, while sweeps and overlaps go through Bullet's own world
 * tests. Ray results live in per-thread scratch storage, so they must be copied out before the
 * scratch level is released.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Broadphase.h"
#include "engine/physics/detail/BulletState.h"
#include "engine/physics/detail/SegmentWalk.h"
#include "engine/physics/detail/ShapeRay.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace engine {

using detail::FromBt;
using detail::ToBt;
using detail::WorldImpl;

namespace {

// The global switch is read anew for each query, so changing it affects the next query at once.
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? detail::GetSettings().queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
}

// Whether a collider takes part in a query.
bool Accepts(const Collider* c, uint32_t mask, bool triggers) {
    // Null is refused here, so the collectors can pass on what Resolve returns without checking it
    // first.
    if (!c) return false;
    if (c->IsTrigger() && !triggers) return false;
    return (mask & Layers::Bit(c->gameObject().Layer())) != 0;
}

// Quick rejection of whole objects before their shapes are tested (a body of several shapes is
// checked shape by shape later).
bool AcceptsObject(const btCollisionObject* o, uint32_t mask, bool triggers) {
    auto* tag = static_cast<const detail::ObjectTag*>(o->getUserPointer());
    if (!tag) return false;
    // An object tagged with a collider of its own is judged from the tag alone, without touching
    // the collider.
    if (tag->collider) {
        if (tag->trigger && !triggers) return false;
        return (mask & Layers::Bit(tag->object->Layer())) != 0;
    }
    if (tag->single) return Accepts(tag->single, mask, triggers);
    if (!tag->body) return false;
    // A body of several shapes, each on its own object's layer: worth testing only if one of them
    // could be reported.
    for (const Collider* c : tag->body->State().children)
        if (Accepts(c, mask, triggers)) return true;
    return false;
}

// True when `p` lies inside the convex collider `c`.
bool ConvexContains(Collider* c, const btVector3& p) {
    auto& st = c->State();
    if (!st.shape || !st.shape->isConvex()) return false;
    // Hulls need an exact test: MeshCollider's closest point is a clamp to the bounding box, which
    // would also accept points in the box's corners outside the hull.
    if (st.shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE) {
        btGjkEpaSolver2::sResults res;
        btTransform pose = detail::ColliderWorldPose(*c);
        // The zero is the radius of the probe, making it a point. The distance is negative inside,
        // so a point exactly on the surface counts as outside.
        btScalar d =
            btGjkEpaSolver2::SignedDistance(p, 0, static_cast<btConvexShape*>(st.shape.get()), pose, res);
        return d < 0;
    }
    Vec3 q = FromBt(p);
    // A point inside is its own closest point, so the distance is about zero; the tolerance also
    // lets points on the surface count as inside.
    return glm::length(c->ClosestPoint(q) - q) < 1e-5f;
}

// One candidate hit. The fraction runs from 0 at the query's start to 1 at its end, and the
// triangle is -1 unless a ray met a concave mesh.
struct Found {
    Collider* collider;
    float fraction;
    btVector3 normal;
    btVector3 point;
    int triangle;
};

// Holds at most one entry per collider: a hit at 0.6 followed by one at 0.4 on the same collider
// leaves 0.4, and an equal fraction leaves the first.
void Keep(std::vector<Found>& hits, const Found& f) {
    for (Found& h : hits)
        if (h.collider == f.collider) {
            if (f.fraction < h.fraction) h = f;
            return;
        }
    hits.push_back(f);
}

// True when `p` lies within the object's broadphase bounds (cheap, and needed to be inside it).
bool InBounds(const btCollisionObject* o, const btVector3& p) {
    const btBroadphaseProxy* h = o->getBroadphaseHandle();
    // Without a broadphase entry there are no bounds to reject by, so the exact test has to
    // decide.
    if (!h) return true;
    const btVector3& mn = h->m_aabbMin;
    const btVector3& mx = h->m_aabbMax;
    return p.x() >= mn.x() && p.y() >= mn.y() && p.z() >= mn.z() && p.x() <= mx.x() && p.y() <= mx.y() &&
           p.z() <= mx.z();
}

bool ByFraction(const Found& a, const Found& b) {
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    return a.collider->InstanceId() < b.collider->InstanceId();  // the same order however found
}

// Hits along a ray: the nearest only, the nearest `capacity` (0: all), or the nearest that
// `accept` takes. Its hit fraction is the bound past which nothing more is wanted.
struct RayCollector final : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    uint32_t mask;
    bool triggers;
    bool closestOnly;
    size_t capacity = 0;
    const Physics::ColliderFilter* accept = nullptr;
    std::vector<Found>& hits;
    // Colliders already found to contain the start, so that several hits on one of them run the
    // containment test only once.
    std::vector<Collider*>& inside;
    RayCollector(const btVector3& f, const btVector3& t, uint32_t m, bool trig, bool closest,
                 std::vector<Found>& out, std::vector<Collider*>& in)
        : from(f), to(t), mask(m), triggers(trig), closestOnly(closest), hits(out), inside(in) {
        // Bullet's triangle test reads this flag and drops triangles whose back faces the ray.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    // A ray that starts inside a convex collider does not report it.
    bool StartsInside(Collider* c, const btCollisionObject* o) {
        if (std::find(inside.begin(), inside.end(), c) != inside.end()) return true;
        // The order matters for cost: the bounds check spares most rays the exact containment
        // test.
        if (!InBounds(o, from) || !ConvexContains(c, from)) return false;
        inside.push_back(c);
        return true;
    }
    // Whether a hit on `c` could be kept, asked before a costly cast of its shape: the same
    // verdicts as addSingleResult's (the filter looks at the collider alone).
    bool Takes(const Collider* c) const { return Accepts(c, mask, triggers) && (!accept || (*accept)(*c)); }
    // Lets a hit found in closed form pass the same filters and bookkeeping as Bullet's own. With
    // no shape info, the part index becomes -1.
    void AddHit(const btCollisionObject* o, const btVector3& worldNormal, btScalar fraction) {
        btCollisionWorld::LocalRayResult r(o, nullptr, worldNormal, fraction);
        addSingleResult(r, true);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // This number is a child index for a body of several shapes and a triangle index for a
        // mesh; Resolve takes either.
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = WorldImpl::Resolve(r.m_collisionObject, part);
        // Returning the current bound unchanged tells Bullet that the rejected hit must not hide
        // anything behind it.
        if (!Accepts(c, mask, triggers)) return m_closestHitFraction;
        // Only convex shapes have this rule; a ray starting within a concave mesh can still hit
        // its front faces.
        if (c->State().Convex() && StartsInside(c, r.m_collisionObject)) return m_closestHitFraction;
        if (accept && !(*accept)(*c)) return m_closestHitFraction;
        btVector3 n = normalInWorld
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // For a convex collider the part may be a child index, so it is reported as a triangle
        // only for a concave mesh.
        bool mesh = !c->State().Convex();
        Keep(hits,
             Found{c, r.m_hitFraction, n.normalized(), from.lerp(to, r.m_hitFraction), mesh ? part : -1});
        m_collisionObject = r.m_collisionObject;
        // Farther hits found earlier stay in the list; the final sort brings the nearest to the
        // front. With a filter this bound shrinks only on accepted hits, so colliders behind a
        // refused one are still reached.
        if (closestOnly) {
            m_closestHitFraction = r.m_hitFraction;
        } else if (capacity > 0 && hits.size() >= capacity) {
            // The nearest `capacity` are all that is kept: nothing past the farthest of them can
            // be among them (a collider let go comes back if met again nearer).
            std::nth_element(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(capacity - 1), hits.end(),
                             ByFraction);
            // With capacity 2, hits at 0.7 and 0.2 set the bound to 0.7; a new one at 0.5 then
            // pushes out 0.7 and pulls the bound in to 0.5.
            hits.resize(capacity);
            m_closestHitFraction = hits[capacity - 1].fraction;
        }
        // Bullet's triangle test takes this as its new limit, so farther triangles of the same
        // mesh are skipped even when all hits are wanted. That loses nothing, since only the
        // nearest hit per collider is kept.
        return r.m_hitFraction;
    }
};

// The children of a body that a ray's hit could be kept on.
struct Children final : detail::ChildFilter {
    const btCollisionObject* object;
    const RayCollector& cb;
    Children(const btCollisionObject* o, const RayCollector& c) : object(o), cb(c) {}
    // The child index is resolved just as the part index of a reported hit is, so both ask about
    // the same collider.
    bool Takes(int child) const override { return cb.Takes(WorldImpl::Resolve(object, child)); }
};

// The objects along a ray, nearer first and only up to the collector's bound: boxes are met in
// closed form, every other shape by the library's own test (unless the segment passes it clear,
// or no hit on it could be kept).
struct RayWalk final : detail::SegmentVisitor {
    btVector3 from, to;
    btTransform fromPose, toPose;
    RayCollector& cb;
    btVector3 normal;  // of the last box met
    RayWalk(const btVector3& f, const btVector3& t, RayCollector& result) : from(f), to(t), cb(result) {
        // Bullet's cast takes whole poses, but a ray has no orientation, so only the origins
        // differ.
        fromPose.setIdentity();
        fromPose.setOrigin(f);
        toPose.setIdentity();
        toPose.setOrigin(t);
    }
    // The library's test of a curved shape is dear, and its hit would be dropped when the ray
    // starts inside.
    bool SkipsCurved(const btCollisionObject* o) const {
        // Compound shapes and concave meshes go on to the cast; the children of a compound are
        // checked for containing the start when they report a hit.
        if (!o->getCollisionShape()->isConvex()) return false;
        Collider* c = WorldImpl::Resolve(o, -1);
        return c && Accepts(c, cb.mask, cb.triggers) && cb.StartsInside(c, o);
    }
    void Visit(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The layer and trigger check comes first because it needs no geometry.
        if (!cb.needsCollision(proxy)) return;
        const btCollisionShape* shape = o->getCollisionShape();
        btScalar fraction;
        const detail::ShapeRay met = detail::RayEntry(*shape, o->getWorldTransform(), from, to, fraction, normal);
        // A box at or beyond the current bound is dropped here. A shape that was handled but
        // missed matches neither branch and is done with.
        if (met == detail::ShapeRay::Hit && fraction < cb.m_closestHitFraction) {
            cb.AddHit(o, normal, fraction);
        } else if (met == detail::ShapeRay::Unhandled &&
                   detail::RayMayMeet(*shape, o->getWorldTransform(), from, to, detail::kCastSlack) &&
                   !SkipsCurved(o)) {
            if (shape->isCompound()) {
                const Children takes(o, cb);
                detail::RayTestChildren(fromPose, toPose, *o, *static_cast<const btCompoundShape*>(shape), cb,
                                        detail::kCastSlack, &takes);
            } else if (const Collider* c = WorldImpl::Resolve(o, -1); !cb.accept || !c || cb.Takes(c)) {
                btCollisionWorld::rayTestSingle(fromPose, toPose, o, shape, o->getWorldTransform(), cb);
            }
        }
        // Refreshed after each object that passes the layer check, so a new hit shortens the rest
        // of the walk.
        bound = cb.m_closestHitFraction;
    }
};

// The sweep's counterpart of the ray collector. It has no caller's filter or capacity, so its
// bound shrinks only when just the closest hit is wanted.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    bool triggers;
    bool closestOnly;
    std::vector<Found> hits;
    SweepCollector(uint32_t m, bool trig, bool closest) : mask(m), triggers(trig), closestOnly(closest) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = WorldImpl::Resolve(r.m_hitCollisionObject, part);
        // A hit at the very start means the sphere already overlapped the collider. The threshold
        // is a share of the sweep's length: over 100 units it covers the first 0.0001.
        if (!Accepts(c, mask, triggers) || r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
        btVector3 n = normalInWorld
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, Bullet gives this hit point in world space, so it is stored
        // untransformed.
        Keep(hits, Found{c, r.m_hitFraction, n.normalized(), r.m_hitPointLocal, -1});
        if (closestOnly) m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Gathers each collider touching the query object once, however many contact points the pair
// produces.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query;
    uint32_t mask;
    bool triggers;
    bool any;
    std::vector<Collider*> found;
    OverlapCollector(const btCollisionObject* q, uint32_t m, bool trig, bool anyOnly)
        : query(q), mask(m), triggers(trig), any(anyOnly) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // When any one collider will do, refusing all further objects is what ends the search
        // early.
        if (any && !found.empty()) return false;
        return AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet can also report points where the shapes are close but still apart; a positive gap
        // beyond this tolerance is no overlap.
        if (cp.getDistance() > 1e-4f) return 0;
        // Bullet may hand the pair over in either order, so the other object and its part index
        // must be taken from the same side.
        bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = WorldImpl::Resolve(other, firstIsQuery ? i1 : i0);
        if (Accepts(c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

// Turns a fraction into a distance along the query: 0.25 of a length of 40 gives 10. For a sphere
// sweep that is how far the centre travelled, not the distance to the contact point. The collider
// must not be null, which Accepts has ensured.
RaycastHit ToHit(const Found& f, float length) {
    RaycastHit h;
    h.point = FromBt(f.point);
    h.normal = FromBt(f.normal);
    h.distance = f.fraction * length;
    h.collider = f.collider;
    h.rigidbody = f.collider->State().body;
    h.transform = &f.collider->transform();
    h.triangleIndex = f.triangle;
    return h;
}

// The sync has to come before any test, or a query could run on stale poses. When there is no
// world the result is null, and callers return no hits.
PhysicsWorld* QueryWorld() {
    PhysicsWorld* w = PhysicsWorld::Find();
    if (w) w->SyncForQueries();
    return w;
}

float Length(float maxDistance) {
    // Written as a negation so that NaN is also turned into zero, which callers treat as nothing
    // to do. An infinite distance becomes kMaxRayDistance, keeping the end point finite.
    if (!(maxDistance > 0.f)) return 0.f;
    return std::min(maxDistance, Physics::kMaxRayDistance);
}

// What a ray query wants; the defaults ask for all hits, unfiltered.
struct RayAsk {
    bool closest = false;
    size_t capacity = 0;
    const Physics::ColliderFilter* accept = nullptr;
};

// Hits sorted by distance into `hits` (`inside` is scratch).
void RayQuery(std::vector<Found>& hits, std::vector<Collider*>& inside, const Vec3& origin,
              const Vec3& direction, float maxDistance, uint32_t mask, QueryTriggerInteraction q,
              const RayAsk& ask, float& length) {
    // The scratch still holds the previous query's hits. Clearing comes before the early return
    // below, or an invalid ray would report them again.
    hits.clear();
    inside.clear();
    length = Length(maxDistance);
    PhysicsWorld* w = QueryWorld();
    float dl = glm::length(direction);
    if (!w || length <= 0.f || !(dl > 1e-8f)) return;
    // The direction need not be unit length: (0, 0, 2) with a length of 10 is scaled by 5 and ends
    // 10 units away.
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * (length / dl));
    // A filtered ray also wants only its nearest accepted hit, so it runs in closest mode.
    RayCollector cb(from, to, mask, HitTriggers(q), ask.closest || ask.accept, hits, inside);
    cb.capacity = ask.capacity;
    cb.accept = ask.accept;
    RayWalk walk(from, to, cb);
    // The moving objects' tree first, then the tree of those at rest: the order of the library's
    // pair of roots on one stack.
    auto* broadphase = static_cast<detail::Broadphase*>(w->Bullet().getBroadphase());
    const btDbvt* moving = &broadphase->m_sets[0];
    const btDbvt& fixed = broadphase->m_sets[1];
    // Both walks share one visitor and collector, so a hit on a moving object already shortens the
    // walk through the fixed ones.
    detail::WalkSegment(&moving, 1, from, to, walk);
    // When this returns false, the fixed tree itself is walked instead, with the same visitor.
    if (!broadphase->FixedBlocks().Walk(fixed, broadphase->FixedTreeChanges(), from, to, walk)) {
        const btDbvt* rest = &fixed;
        detail::WalkSegment(&rest, 1, from, to, walk);
    }
    // Hits arrive in the order of the walks, not by distance, so callers that take the first or
    // copy a run rely on this sort.
    std::sort(hits.begin(), hits.end(), ByFraction);
}

// The scratch of the ray queries: no allocation once it has grown. A query started while one
// is under way (from a filter) takes the next level.
struct RayScratch {
    struct Level {
        std::vector<Found> hits;
        std::vector<Collider*> inside;
    };
    // Levels are held by pointer so that an outer query's vectors stay in place when a nested
    // query makes this list grow.
    std::vector<std::unique_ptr<Level>> levels;
    size_t depth = 0;
};

// Claims one level for the lifetime of the object. Being a local variable, it is released in
// reverse order of claiming, which the plain depth counter depends on; a copy would release a
// level twice.
class ScratchLevel {
public:
    ScratchLevel() : s_(Scratch()) {
        if (s_.depth == s_.levels.size()) s_.levels.push_back(std::make_unique<RayScratch::Level>());
        level_ = s_.levels[s_.depth++].get();
    }
    ~ScratchLevel() { --s_.depth; }
    ScratchLevel(const ScratchLevel&) = delete;
    ScratchLevel& operator=(const ScratchLevel&) = delete;
    std::vector<Found>& hits() { return level_->hits; }
    std::vector<Collider*>& inside() { return level_->inside; }

private:
    static RayScratch& Scratch() {
        // Each thread has its own scratch, so ray queries share no buffers across threads.
        thread_local RayScratch s;
        return s;
    }
    RayScratch& s_;
    RayScratch::Level* level_;
};

std::vector<Found> SweepQuery(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              uint32_t mask, QueryTriggerInteraction q, bool closest, float& length) {
    length = Length(maxDistance);
    PhysicsWorld* w = QueryWorld();
    float dl = glm::length(direction);
    // The negated comparisons also turn away NaN in the direction's length or the radius.
    if (!w || length <= 0.f || !(dl > 1e-8f) || !(radius > 0.f)) return {};
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * (length / dl)));
    SweepCollector cb(mask, HitTriggers(q), closest);
    w->Bullet().convexSweepTest(&sphere, from, to, cb, 0.f);
    std::sort(cb.hits.begin(), cb.hits.end(), ByFraction);
    // The list is a member of a local, which would be copied on return without the explicit move.
    return std::move(cb.hits);
}

std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, uint32_t mask,
                               QueryTriggerInteraction q, bool any) {
    PhysicsWorld* w = QueryWorld();
    if (!w) return {};
    // A temporary object that is never added to the world. It borrows the caller's shape, so the
    // shape must outlive this call.
    btCollisionObject obj;
    obj.setCollisionShape(&shape);
    obj.setWorldTransform(pose);
    // The collector gets the object's address to tell the query's side of a contact from the
    // other.
    OverlapCollector cb(&obj, mask, HitTriggers(q), any);
    w->Bullet().contactTest(&obj, cb);
    return std::move(cb.found);
}

}  // namespace

Vec3 Physics::gravity() {
    return FromBt(detail::GetSettings().gravity);
}

void Physics::SetGravity(const Vec3& g) {
    detail::GetSettings().gravity = ToBt(g);
    // The setting is stored even when no world exists; an existing world is told of the change.
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->GravityChanged();
}

bool Physics::queriesHitTriggers() {
    return detail::GetSettings().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    detail::GetSettings().queriesHitTriggers = hit;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction q) {
    float length = 0;
    ScratchLevel scratch;
    RayAsk ask;
    ask.closest = true;
    RayQuery(scratch.hits(), scratch.inside(), origin, direction, maxDistance, layerMask, q, ask, length);
    if (scratch.hits().empty()) return false;
    // The caller's hit is written only on success; after a miss it keeps its old contents.
    if (hit) *hit = ToHit(scratch.hits().front(), length);
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction q, const ColliderFilter& accept) {
    // An empty filter cannot be called, so it falls back to the unfiltered ray.
    if (!accept) return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
    float length = 0;
    ScratchLevel scratch;
    RayAsk ask;
    ask.accept = &accept;
    RayQuery(scratch.hits(), scratch.inside(), ray.origin, ray.direction, maxDistance, layerMask, q, ask, length);
    if (scratch.hits().empty()) return false;
    if (hit) *hit = ToHit(scratch.hits().front(), length);
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction q) {
    float length = 0;
    ScratchLevel scratch;
    RayQuery(scratch.hits(), scratch.inside(), origin, direction, maxDistance, layerMask, q, RayAsk{}, length);
    std::vector<RaycastHit> out;
    out.reserve(scratch.hits().size());
    for (const Found& f : scratch.hits()) out.push_back(ToHit(f, length));
    return out;
}

int Physics::RaycastNonAlloc(const Ray& ray, RaycastHit* results, int capacity, float maxDistance,
                             uint32_t layerMask, QueryTriggerInteraction q) {
    // This check also guards the conversion to size_t, and a capacity of zero would otherwise mean
    // no limit.
    if (!results || capacity <= 0) return 0;
    float length = 0;
    ScratchLevel scratch;
    RayAsk ask;
    ask.capacity = static_cast<size_t>(capacity);
    RayQuery(scratch.hits(), scratch.inside(), ray.origin, ray.direction, maxDistance, layerMask, q, ask, length);
    const auto& hits = scratch.hits();
    int n = std::min(capacity, static_cast<int>(hits.size()));
    // Only the first n slots are written; the rest of the buffer is left as it was.
    for (int i = 0; i < n; ++i) results[i] = ToHit(hits[static_cast<size_t>(i)], length);
    return n;
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit* hit, uint32_t layerMask,
                       QueryTriggerInteraction q) {
    Vec3 d = end - start;
    float len = glm::length(d);
    // Coinciding ends give no direction, and the division below needs a length above zero.
    if (len <= 0.f) return false;
    return Raycast(start, d / len, hit, len, layerMask, q);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction q) {
    float length = 0;
    // The sweep stops at the closest hit, while SphereCastAll passes false here to gather every
    // collider along the way.
    auto hits = SweepQuery(origin, radius, direction, maxDistance, layerMask, q, true, length);
    if (hits.empty()) return false;
    if (hit) *hit = ToHit(hits.front(), length);
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance, uint32_t layerMask,
                                               QueryTriggerInteraction q) {
    float length = 0;
    auto hits = SweepQuery(origin, radius, direction, maxDistance, layerMask, q, false, length);
    std::vector<RaycastHit> out;
    for (const Found& f : hits) out.push_back(ToHit(f, length));
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction q) {
    // A zero or negative radius becomes a tiny probe instead of an invalid shape.
    btSphereShape s(std::max(radius, 1e-4f));
    return Overlap(s, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask, q, false);
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                           const Quat& orientation, uint32_t layerMask,
                                           QueryTriggerInteraction q) {
    // Signs are dropped and flat sides get a minimum thickness: (-1, 0, 2) becomes (1, 0.0001, 2).
    btBoxShape b(ToBt(glm::max(glm::abs(halfExtents), Vec3{1e-4f})));
    b.setMargin(0);
    return Overlap(b, ToBt(center, orientation), layerMask, q, false);
}

bool Physics::CheckSphere(const Vec3& center, float radius, uint32_t layerMask, QueryTriggerInteraction q) {
    btSphereShape s(std::max(radius, 1e-4f));
    // Asks for any one collider, so objects after the first find are passed over.
    return !Overlap(s, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask, q, true).empty();
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    // The pair is recorded in the world, so this uses Get and its result unchecked; the lookup
    // below uses Find and answers false when there is no world.
    PhysicsWorld::Get().PairIgnoreChanged(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    PhysicsWorld* w = PhysicsWorld::Find();
    return w && a && b && w->PairIgnored(a, b);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return;
    auto& settings = detail::GetSettings();
    auto& m = settings.layerMatrix;
    // Both rows are changed to keep the matrix symmetric: for layers 3 and 5, bit 5 of row 3 and
    // bit 3 of row 5.
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    // A summary of the whole matrix that must be recomputed after each change; it is true only
    // when all bits of every row are set.
    settings.allLayersCollide =
        std::all_of(std::begin(m), std::end(m), [](uint32_t row) { return row == 0xFFFFFFFFu; });
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !detail::GetSettings().LayersCollide(a, b);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->SyncTransforms();
}

}  // namespace engine
