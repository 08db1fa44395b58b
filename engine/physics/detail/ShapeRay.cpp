/*
 * Answers segment queries against boxes in closed form, and thins out the children of a compound
 * shape before the library's ray test runs on them. RayTestChildren feeds child indices to one
 * ChildCaster, from the compound's tree or from a plain loop. A child must pass RayMayMeet and
 * then the optional filter before it is cast, and its hits go through ChildHits to the caller's
 * callback. RayEntry stands apart and answers for boxes alone.
 */
#include "engine/physics/detail/ShapeRay.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::detail {

// Narrows [0, 1] to the stretch of t that lies between all three pairs of faces. With half 1, from
// (-3, 0, 0) and delta (4, 0, 0), x gives t0 = 0.5 and t1 = 1, so the fraction is 0.5 and the
// normal (-1, 0, 0). The outputs are written only on a hit.
bool RayEntersBox(const btVector3& half, const btVector3& from, const btVector3& delta, btScalar& fraction,
                  btVector3& normal) {
    btScalar tMin = 0, tMax = 1;
    int axis = -1;
    btScalar sign = 1;
    for (int i = 0; i < 3; ++i) {
        const btScalar oi = from[i], di = delta[i], h = half[i];
        // Nearly parallel to these faces, the division below would blow up, so the start alone
        // decides; lying on a face counts as between them.
        if (std::fabs(di) < btScalar(1e-9)) {
            if (oi < -h || oi > h) return false;
            continue;
        }
        btScalar t0 = (-h - oi) / di, t1 = (h - oi) / di;
        btScalar s0 = -1;
        // Moving towards negative i, the segment meets the +h face first, so the outward normal
        // turns positive.
        if (t0 > t1) {
            std::swap(t0, t1);
            s0 = 1;
        }
        // Strictly greater: on a tie the earlier axis keeps the normal, and an entry at exactly t
        // = 0 sets no axis.
        if (t0 > tMin) {
            tMin = t0;
            axis = i;
            sign = s0;
        }
        tMax = std::fmin(tMax, t1);
        if (tMin > tMax) return false;
    }
    if (axis < 0) return false;  // starts inside
    normal.setValue(0, 0, 0);
    normal[axis] = sign;
    fraction = tMin;
    return true;
}

namespace {

// Whether the segment `from` + t * `delta` (t in [0, 1]) touches the box of half extents `half`
// about the origin, a start inside included.
bool SegmentTouchesBox(const btVector3& half, const btVector3& from, const btVector3& delta) {
    // The same narrowing without an axis to note: lo simply stays 0 for a start inside, which
    // passes.
    btScalar lo = 0, hi = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(delta[i]) < btScalar(1e-9)) {
            if (from[i] < -half[i] || from[i] > half[i]) return false;
            continue;
        }
        btScalar a = (-half[i] - from[i]) / delta[i], b = (half[i] - from[i]) / delta[i];
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
        if (lo > hi) return false;
    }
    return true;
}

}  // namespace

bool RayMayMeet(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to,
                btScalar slack) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar reach = static_cast<const btSphereShape&>(shape).getRadius() + slack;
            const btVector3 m = from - pose.getOrigin(), d = to - from;
            const btScalar dd = d.length2();
            // The nearest point of the segment to the centre, clamped to its ends. With m = (-3,
            // 1, 0) and d = (2, 0, 0), t = 6 / 4 clamps to 1. A segment of no length uses its
            // start.
            const btScalar t = dd > 0 ? std::clamp(-m.dot(d) / dd, btScalar(0), btScalar(1)) : btScalar(0);
            return (m + d * t).length2() <= reach * reach;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            // The box round the capsule.
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const btScalar r = capsule.getRadius() + slack;
            btVector3 half(r, r, r);
            // Added to the radius already there, to take in the round caps. The box's corners
            // stick out past the capsule, so this errs only towards a cast.
            half[capsule.getUpAxis()] += capsule.getHalfHeight();
            return SegmentTouchesBox(half, pose.invXform(from), pose.getBasis().transpose() * (to - from));
        }
        default:
            return true;
    }
}

namespace {

// Hands a child's hits on with the child's index, and keeps the caller's bound.
struct ChildHits final : btCollisionWorld::RayResultCallback {
    btCollisionWorld::RayResultCallback& user;
    int child;
    ChildHits(int i, btCollisionWorld::RayResultCallback& u) : user(u), child(i) {
        // Starting from the caller's current bound lets hits beyond those of earlier children be
        // dropped.
        m_closestHitFraction = u.m_closestHitFraction;
        m_flags = u.m_flags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return user.needsCollision(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Lives only for this call, so the caller's callback must copy what it needs. A hit that
        // already has shape info keeps its own.
        btCollisionWorld::LocalShapeInfo info{-1, child};
        if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
        const btScalar kept = user.addSingleResult(r, normalInWorld);
        // The callback may have shortened its bound; the rest of this child's test must see that.
        m_closestHitFraction = user.m_closestHitFraction;
        return kept;
    }
};

struct ChildCaster final : btDbvt::ICollide {
    const btTransform &fromPose, &toPose;
    const btCollisionObject& object;
    const btCompoundShape& compound;
    btCollisionWorld::RayResultCallback& result;
    btScalar slack;
    const ChildFilter* takes;
    ChildCaster(const btTransform& f, const btTransform& t, const btCollisionObject& o, const btCompoundShape& c,
                btCollisionWorld::RayResultCallback& r, btScalar s, const ChildFilter* k)
        : fromPose(f), toPose(t), object(o), compound(c), result(r), slack(s), takes(k) {}
    void Cast(int i) {
        const btCollisionShape* shape = compound.getChildShape(i);
        const btTransform pose = object.getWorldTransform() * compound.getChildTransform(i);
        if (!RayMayMeet(*shape, pose, fromPose.getOrigin(), toPose.getOrigin(), slack)) return;
        if (takes && !takes->Takes(i)) return;
        btCollisionObjectWrapper wrap(nullptr, shape, &object, pose, -1, i);
        ChildHits hits(i, result);
        btCollisionWorld::rayTestSingleInternal(fromPose, toPose, &wrap, hits);
    }
    void Process(const btDbvtNode* leaf) override { Cast(leaf->dataAsInt); }
};

}  // namespace

void RayTestChildren(const btTransform& fromPose, const btTransform& toPose, const btCollisionObject& object,
                     const btCompoundShape& compound, btCollisionWorld::RayResultCallback& result, btScalar slack,
                     const ChildFilter* takes) {
    ChildCaster caster(fromPose, toPose, object, compound, result, slack, takes);
    if (const btDbvt* tree = compound.getDynamicAabbTree()) {
        const btTransform& pose = object.getWorldTransform();
        // The tree is in the compound's own space, so the ends are brought there; Cast still works
        // with the world poses.
        btDbvt::rayTest(tree->m_root, pose.inverseTimes(fromPose).getOrigin(), pose.inverseTimes(toPose).getOrigin(),
                        caster);
        return;
    }
    for (int i = 0; i < compound.getNumChildShapes(); ++i) caster.Cast(i);
}

ShapeRay RayEntry(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                  const btVector3& to, btScalar& fraction, btVector3& normal) {
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return ShapeRay::Unhandled;
    // The half extents with the margin, as the box gives them, without its three virtual calls.
    const auto& box = static_cast<const btBoxShape&>(shape);
    const btScalar margin = box.getMarginNV();
    const btVector3 half = box.getHalfExtentsWithoutMargin() + btVector3(margin, margin, margin);
    btVector3 n;
    // A rigid change of space leaves the fraction as it is, so only the normal has to be turned
    // back.
    if (!RayEntersBox(half, pose.invXform(from), pose.getBasis().transpose() * (to - from), fraction, n))
        return ShapeRay::Miss;
    normal = pose.getBasis() * n;
    return ShapeRay::Hit;
}

}  // namespace engine::detail
