/*
 * Finds the single contact of a capsule and a box by treating the capsule as its axis segment with
 * a radius, and the box as an inner box with a margin. The segment is brought into the box's
 * frame, the closest points of the two are found exactly, and radius and margin are then taken off
 * their distance. When the axis touches or enters the inner box that gives no direction, so the
 * library's general convex search takes over. The same segment search also serves yes-or-no
 * distance tests, which try cheaper checks first.
 */
#include "engine/physics/detail/CapsuleBoxAlgorithm.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::detail {

namespace {

// Below this axis-to-inner-box distance the contact normal is not well defined.
constexpr btScalar kOverlap = btScalar(1e-4);

// Clamping each axis gives the nearest point of the box; a point inside is its own nearest, at
// distance 0.
btScalar DistanceSquared(const btVector3& p, const btVector3& half, btVector3& onBox) {
    for (int i = 0; i < 3; ++i) onBox[i] = std::clamp(p[i], -half[i], half[i]);
    return (p - onBox).length2();
}

}  // namespace

btScalar SegmentBoxClosest(const btVector3& a, const btVector3& b, const btVector3& half, btVector3& onSegment,
                           btVector3& onBox) {
    // The squared distance is convex along the segment and quadratic between the parameters
    // where it crosses a face plane: its least value is at an end, a crossing, or the stationary
    // point of one of those pieces.
    const btVector3 d = b - a;
    // Two ends plus at most two face planes on each of three axes.
    btScalar cuts[8];
    int n = 0;
    cuts[n++] = 0;
    cuts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        // An axis the segment hardly moves along has no usable crossing, and dividing by its d
        // would blow up.
        if (std::fabs(d[i]) < btScalar(1e-12)) continue;
        for (btScalar side : {-half[i], half[i]}) {
            const btScalar t = (side - a[i]) / d[i];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    // The pieces below are taken between neighbours, so the cuts must be in ascending order.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    btScalar bestT = 0, best = SIMD_INFINITY;
    btVector3 q;
    auto consider = [&](btScalar t) {
        const btScalar dist = DistanceSquared(a + d * t, half, q);
        // Strict, and candidates come in ascending t, so among equal distances the point nearest
        // to a wins.
        if (dist < best) {
            best = dist;
            bestT = t;
        }
    };
    for (int k = 0; k < n; ++k) {
        consider(cuts[k]);
        // The last cut starts no piece, and equal cuts, as where the segment passes through an
        // edge, enclose an empty one.
        if (k + 1 == n || cuts[k + 1] - cuts[k] <= 0) continue;
        // Within the piece each axis lies wholly below, within or above its slab.
        const btScalar mid = (cuts[k] + cuts[k + 1]) * btScalar(0.5);
        // Only axes outside their slab add to the distance, each as (a + d * t - bound) squared;
        // setting the derivative of the sum to zero gives t = -num / den. With half 1 on each
        // axis, a = (0, 3, 0) and b = (3, 0, 0), the piece from 1/3 to 2/3 has num -9 and den 18,
        // so t = 0.5: the point (1.5, 1.5, 0), nearest to the edge at (1, 1, 0).
        btScalar num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar p = a[i] + d[i] * mid;
            if (p >= -half[i] && p <= half[i]) continue;
            const btScalar bound = p < -half[i] ? -half[i] : half[i];
            num += d[i] * (a[i] - bound);
            den += d[i] * d[i];
        }
        // A zero den means the distance is constant over the piece, so its ends are enough.
        if (den > 0) {
            const btScalar t = -num / den;
            if (t > cuts[k] && t < cuts[k + 1]) consider(t);
        }
    }
    onSegment = a + d * bestT;
    // Worked out again because q holds the last candidate tried, not the best one.
    DistanceSquared(onSegment, half, onBox);
    return bestT;
}

// True is a definite answer, false only means undecided: a segment off an edge or corner can be
// out of reach without any one face plane showing it.
bool SegmentBoxApart(const btVector3& a, const btVector3& b, const btVector3& half, btScalar reach) {
    // Both ends beyond one face plane by more than the reach, with room to spare for the rounding
    // of any point worked out along the segment.
    for (int i = 0; i < 3; ++i) {
        const btScalar lo = std::min(a[i], b[i]), hi = std::max(a[i], b[i]);
        // With half 1, reach 0.5 and ends at x = 3 and 4, this is about 0.501; the segment starts
        // 2 beyond the face, so it is apart.
        const btScalar beyond =
            reach * btScalar(1.001) + btScalar(1e-4) * (1 + std::fabs(a[i]) + std::fabs(b[i]) + half[i]);
        if (lo - half[i] > beyond || -half[i] - hi > beyond) return true;
    }
    return false;
}

bool SegmentBoxWithin(const btVector3& a, const btVector3& b, const btVector3& half, btScalar reach,
                      btScalar margin) {
    // The cheapest test goes first, then the two ends, and the full search only for what they
    // leave open.
    if (SegmentBoxApart(a, b, half, reach + margin)) return false;
    // Either end within makes the closest points within (the search weighs both ends as below).
    const btVector3 d = b - a;
    btVector3 onSegment, onBox;
    auto within = [&](const btVector3& p) {
        return std::sqrt(DistanceSquared(p, half, onBox)) - reach - margin <= 0;
    };
    // The far end is written as a + d * 1, just as the search computes it, since b itself may
    // differ by rounding.
    if (within(a) || within(a + d * btScalar(1))) return true;
    SegmentBoxClosest(a, b, half, onSegment, onBox);
    return (onSegment - onBox).length() - reach - margin <= 0;
}

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         bool boxFirst)
    : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(manifold), boxFirst_(boxFirst) {}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    // A manifold handed in at construction belongs to someone else and is left alone.
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& info, btManifoldResult* out) {
    // Its one point worked out again takes its own place unchanged.
    if (poses_.Same(body0, body1) && ownManifold_) {
        AgeContacts(manifold_);
        return;
    }
    if (!manifold_) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
    // Has to precede any added point, as the result stores points in the manifold set here.
    out->setPersistentManifold(manifold_);
    const btCollisionObjectWrapper* capsuleWrap = boxFirst_ ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = boxFirst_ ? body0 : body1;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& boxPose = boxWrap->getWorldTransform();
    const btTransform& capsulePose = capsuleWrap->getWorldTransform();
    btVector3 axis(0, 0, 0);
    // Half the length of the straight part, without the round caps; the radius comes in later.
    axis[capsule->getUpAxis()] = capsule->getHalfHeight();
    axis = capsulePose.getBasis() * axis;
    // In the box's frame the box is centred and axis-aligned, as the search requires, and a rigid
    // move keeps distances.
    const btVector3 a = boxPose.invXform(capsulePose.getOrigin() - axis);
    const btVector3 b = boxPose.invXform(capsulePose.getOrigin() + axis);
    btVector3 onAxis, onBox;
    // For a box of half extent 0.5 and margin 0.04 the inner face is at 0.46. An axis 0.9 from the
    // centre has a gap of 0.44, and with radius 0.3 the depth is 0.44 - 0.3 - 0.04 = 0.1, the true
    // separation.
    SegmentBoxClosest(a, b, box->getHalfExtentsWithoutMargin(), onAxis, onBox);
    const btScalar gap = (onAxis - onBox).length();
    const btScalar radius = capsule->getRadius(), margin = box->getMargin();
    if (gap < kOverlap) {
        // Deep in the box: the library's search with its penetration solver.
        const auto* s0 = static_cast<const btConvexShape*>(body0->getCollisionShape());
        const auto* s1 = static_cast<const btConvexShape*>(body1->getCollisionShape());
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver epa;
        btGjkPairDetector gjk(s0, s1, &simplex, &epa);
        btGjkPairDetector::ClosestPointInput input;
        const btScalar reach = s0->getMargin() + s1->getMargin() + manifold_->getContactBreakingThreshold() +
                               out->m_closestPointDistanceThreshold;
        // The limit is compared with squared distances. Bodies keep their original order here, so
        // the result needs no swap.
        input.m_maximumDistanceSquared = reach * reach;
        input.m_transformA = body0->getWorldTransform();
        input.m_transformB = body1->getWorldTransform();
        gjk.getClosestPoints(input, *out, info.m_debugDraw);
    } else {
        const btScalar depth = gap - radius - margin;
        // Depth is negative in penetration; slightly separated points are kept too, up to the
        // threshold.
        if (depth <= manifold_->getContactBreakingThreshold() + out->m_closestPointDistanceThreshold) {
            // From the box towards the capsule, in world space.
            const btVector3 n = boxPose.getBasis() * ((onAxis - onBox) / gap);
            // The library wants the normal pointing from the second body to the first and the
            // point on the second body's surface. With the box first that is the capsule, hence
            // the flipped normal and the step of one radius back from the axis.
            if (boxFirst_)
                out->addContactPoint(-n, boxPose(onAxis) - n * radius, depth);
            else
                out->addContactPoint(n, boxPose(onBox) + n * margin, depth);
        }
    }
    if (ownManifold_) out->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                               const btCollisionObjectWrapper* body0,
                                                                               const btCollisionObjectWrapper* body1) {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    // The swapped flag says that the first body is the box.
    return new (mem) CapsuleBoxAlgorithm(ci.m_manifold, ci, body0, body1, m_swapped);
}

}  // namespace engine::detail
