/*
 * Decides whether two posed boxes, spheres or capsules touch, and records the answer as a contact
 * point that is present or absent. Create chooses an algorithm for a pair, or null to decline it.
 * At each call processCollision rereads swapped shapes, tries the cheap bounds test and then asks
 * ShapesOverlap, which picks a segment distance, a segment against a box, or separating axes. The
 * yes or no goes to HoldTouch, which alone makes, fills and empties the manifold. The shape tests
 * and HoldTouch also serve the compound algorithm, which calls them part by part.
 */
#include "engine/physics/detail/TriggerAlgorithm.h"

#include "engine/physics/detail/CapsuleBoxAlgorithm.h"
#include "engine/physics/detail/TriggerCompoundAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace engine::detail {

namespace {

bool Round(int type) { return type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE; }

// A sphere or capsule as its axis (a point for a sphere) and radius.
struct Rounded {
    btVector3 a, b;
    btScalar radius;
};

// The axis is built in the shape's own frame and only rotated; the origin is added afterwards at
// both ends. With a half height of 1 and a radius of 0.5 the ends lie 2 apart and the capsule is 3
// long.
Rounded Core(const OverlapShape& s, const btTransform& t) {
    if (s.type == SPHERE_SHAPE_PROXYTYPE) return {t.getOrigin(), t.getOrigin(), s.radius};
    btVector3 axis(0, 0, 0);
    axis[s.upAxis] = s.halfHeight;
    axis = t.getBasis() * axis;
    return {t.getOrigin() - axis, t.getOrigin() + axis, s.radius};
}

// Squared distance between segments p0-p1 and q0-q1 (either may be a point).
btScalar SegmentSegment2(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1) {
    // The closest points are p0 + d1 * s and q0 + d2 * t, with s and t held to 0..1.
    const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    // Compared with squared lengths, so a segment shorter than about 1e-6 counts as a point. This
    // also keeps the divisions by a and e away from zero.
    constexpr btScalar kPoint = btScalar(1e-12);
    btScalar s = 0, t = 0;
    if (a <= kPoint && e <= kPoint) return r.length2();
    if (a <= kPoint) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= kPoint) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            // Parallel segments give a denominator of zero; any s will do to start from, so 0 is
            // taken and t follows from it.
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            // Once t is cut to an end of the second segment, s no longer fits and is worked out
            // again for that end. For (0,0,0)-(2,0,0) and (1,1,0)-(1,3,0), t comes out at -0.5 and
            // becomes 0, s is 0.5, and the squared distance is 1.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).length2();
}

// The segment's ends are moved into the box's frame, where half extents alone describe the box.
bool RoundBox(const Rounded& r, const OverlapShape& box, const btTransform& t) {
    // As the capsule-box contacts measure it: a depth of zero still touches.
    return SegmentBoxWithin(t.invXform(r.a), t.invXform(r.b), box.inner, r.radius, box.margin);
}

// Separating axes of two boxes by their full extents.
bool BoxBox(const OverlapShape& b0, const btTransform& t0, const OverlapShape& b1, const btTransform& t1) {
    const btVector3& h0 = b0.half;
    const btVector3& h1 = b1.half;
    const btMatrix3x3& m0 = t0.getBasis();
    const btMatrix3x3& m1 = t1.getBasis();
    // Box 1's axes and centre in box 0's frame.
    const btMatrix3x3 r = m0.transposeTimes(m1);
    // A vector times a matrix multiplies by the transpose, which turns the world offset into box
    // 0's frame.
    const btVector3 c = (t1.getOrigin() - t0.getOrigin()) * m0;
    // A small allowance keeps edge pairs that are nearly parallel from a false separation.
    constexpr btScalar kParallel = btScalar(1e-5);
    btScalar ar[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ar[i][j] = std::fabs(r[i][j]) + kParallel;
    // Box 0's face axes: box 1 reaches along axis i by its half extents weighted with the absolute
    // rotation terms. Two aligned boxes of half extent 1 have a reach just over 2, so centres
    // exactly 2 apart still touch.
    for (int i = 0; i < 3; ++i) {
        const btScalar reach = h0[i] + h1[0] * ar[i][0] + h1[1] * ar[i][1] + h1[2] * ar[i][2];
        if (std::fabs(c[i]) > reach) return false;
    }
    // Box 1's face axes; the centre offset is projected on column j of the rotation, which is that
    // axis seen from box 0.
    for (int j = 0; j < 3; ++j) {
        const btScalar reach = h0[0] * ar[0][j] + h0[1] * ar[1][j] + h0[2] * ar[2][j] + h1[j];
        if (std::fabs(c[0] * r[0][j] + c[1] * r[1][j] + c[2] * r[2][j]) > reach) return false;
    }
    // Cross products of an edge of each box. The product with axis i has no component along i,
    // which leaves two terms a side. The axes are not normalised, as their length scales offset
    // and reach alike.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar reach = h0[i1] * ar[i2][j] + h0[i2] * ar[i1][j] + h1[j1] * ar[i][j2] + h1[j2] * ar[i][j1];
            if (std::fabs(c[i2] * r[i1][j] - c[i1] * r[i2][j]) > reach) return false;
        }
    }
    return true;
}

}  // namespace

// Passing one type twice asks about a single shape, as the compound checks do.
bool OverlapShapes(int type0, int type1) {
    auto known = [](int t) { return t == BOX_SHAPE_PROXYTYPE || Round(t); };
    return known(type0) && known(type1);
}

// The type decides the cast and which fields are filled; the others keep their defaults, so a
// reader must look at the type first.
OverlapShape::OverlapShape(const btCollisionShape& s) : shape(&s), type(s.getShapeType()) {
    if (type == BOX_SHAPE_PROXYTYPE) {
        const auto& box = static_cast<const btBoxShape&>(s);
        half = box.getHalfExtentsWithMargin();
        inner = box.getHalfExtentsWithoutMargin();
        margin = box.getMargin();
    } else if (type == SPHERE_SHAPE_PROXYTYPE) {
        radius = static_cast<const btSphereShape&>(s).getRadius();
    } else if (type == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(s);
        radius = capsule.getRadius();
        halfHeight = capsule.getHalfHeight();
        upAxis = capsule.getUpAxis();
    }
}

bool ShapesOverlap(const OverlapShape& s0, const btTransform& t0, const OverlapShape& s1, const btTransform& t1) {
    const bool round0 = Round(s0.type), round1 = Round(s1.type);
    if (round0 && round1) {
        const Rounded r0 = Core(s0, t0), r1 = Core(s1, t1);
        const btScalar reach = r0.radius + r1.radius;
        // Squares are compared to spare a root, and equality counts as touching: radii 0.5 and 1
        // at distance 1.5 give 2.25 on both sides.
        return SegmentSegment2(r0.a, r0.b, r1.a, r1.b) <= reach * reach;
    }
    // Overlap is symmetric, so the round shape can go first whichever side it came from.
    if (round0) return RoundBox(Core(s0, t0), s1, t1);
    if (round1) return RoundBox(Core(s1, t1), s0, t0);
    return BoxBox(s0, t0, s1, t1);
}

// The manifold came from the dispatcher at the first touch and goes back to it; a pair that never
// touched has none.
TriggerAlgorithm::~TriggerAlgorithm() {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void TriggerAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                        const btDispatcherInfo&, btManifoldResult*) {
    const btCollisionObjectWrapper* w0 = body0;
    const btCollisionObjectWrapper* w1 = body1;
    // The wrappers may arrive in the other order than at construction. The cached shapes follow
    // object0_, so the local pair is swapped to match them, while body0 and body1 stay as given
    // for HoldTouch.
    if (w0->getCollisionObject() != object0_) std::swap(w0, w1);
    // A shape swapped under the pair (the objects stay) is read again.
    if (w0->getCollisionShape() != shape0_.shape || w1->getCollisionShape() != shape1_.shape) {
        shape0_ = OverlapShape(*w0->getCollisionShape());
        shape1_ = OverlapShape(*w1->getCollisionShape());
    }
    // The broadphase keeps a pair while its wider leaves overlap, but shapes whose own bounds (the
    // shape with its margin and the contact threshold around it, refreshed with every pose) are
    // apart cannot touch.
    const btBroadphaseProxy* p0 = w0->getCollisionObject()->getBroadphaseHandle();
    const btBroadphaseProxy* p1 = w1->getCollisionObject()->getBroadphaseHandle();
    // Without a proxy on both sides there are no bounds to reject by, so the exact test decides.
    const bool near = !p0 || !p1 || TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax);
    const bool touch = near && ShapesOverlap(shape0_, w0->getWorldTransform(), shape1_, w1->getWorldTransform());
    HoldTouch(m_dispatcher, manifold_, body0, body1, touch);
}

void HoldTouch(btDispatcher* dispatcher, btPersistentManifold*& m, const btCollisionObjectWrapper* body0,
               const btCollisionObjectWrapper* body1, bool touch, int index0, int index1) {
    if (!touch) {
        // The manifold is emptied but kept, so the next touch can fill it without asking the
        // dispatcher for another.
        if (m && m->getNumContacts() > 0) m->clearManifold();
        return;
    }
    if (!m) m = dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    // True for a new manifold and for one emptied when the pair came apart; both start a fresh
    // point whose lifetime is 0.
    if (m->getNumContacts() == 0) {
        const btVector3 zero(0, 0, 0);
        btManifoldPoint p(zero, zero, btVector3(0, 1, 0), 0);
        // The objects' origins stand in for contact positions, and the normal is a fixed up
        // vector; none of them describes where the shapes meet.
        p.m_positionWorldOnA = body0->getWorldTransform().getOrigin();
        p.m_positionWorldOnB = body1->getWorldTransform().getOrigin();
        p.m_index0 = index0;
        p.m_index1 = index1;
        m->addManifoldPoint(p);
    } else {
        // The point stays as it is and only ages: after the first touch and two more touching
        // calls its lifetime is 2.
        ++m->getContactPoint(0).m_lifeTime;
    }
}

btCollisionAlgorithm* TriggerAlgorithm::Create(btDispatcher* dispatcher, const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1) {
    const btCollisionObject* o0 = body0->getCollisionObject();
    const btCollisionObject* o1 = body1->getCollisionObject();
    // If both objects respond to contacts, neither is a trigger and the pair is declined.
    if (o0->hasContactResponse() && o1->hasContactResponse()) return nullptr;
    const btCollisionShape* s0 = body0->getCollisionShape();
    const btCollisionShape* s1 = body1->getCollisionShape();
    btCollisionAlgorithmConstructionInfo ci(dispatcher, 1);
    static_assert(sizeof(TriggerCompoundAlgorithm) <= sizeof(btCompoundCompoundCollisionAlgorithm));
    // The compound may be on either side. The type check must come before the cast that Takes
    // needs, and two compounds fail here because the other shape has to be a box, sphere or
    // capsule.
    for (bool first : {true, false}) {
        const btCollisionShape* whole = first ? s0 : s1;
        const btCollisionShape* other = first ? s1 : s0;
        if (whole->getShapeType() != COMPOUND_SHAPE_PROXYTYPE ||
            !OverlapShapes(other->getShapeType(), other->getShapeType()) ||
            !TriggerCompoundAlgorithm::Takes(*static_cast<const btCompoundShape*>(whole)))
            continue;
        void* mem = dispatcher->allocateCollisionAlgorithm(sizeof(TriggerCompoundAlgorithm));
        return new (mem) TriggerCompoundAlgorithm(ci, body0, body1, first);
    }
    if (!OverlapShapes(s0->getShapeType(), s1->getShapeType())) return nullptr;
    // The dispatcher's pool blocks are sized for the library's largest algorithm and take a larger
    // one without a word.
    static_assert(sizeof(TriggerAlgorithm) <= sizeof(btCompoundCompoundCollisionAlgorithm));
    // The object is built in place in the dispatcher's memory, so its size must stay within the
    // bound asserted above.
    void* mem = dispatcher->allocateCollisionAlgorithm(sizeof(TriggerAlgorithm));
    return new (mem) TriggerAlgorithm(ci, body0, body1);
}

}  // namespace engine::detail
