/*
 * Tests the parts of a compound one by one against a single box, sphere or capsule, and keeps a
 * manifold slot for each part. processCollision first calls ReadShapes if either shape has
 * changed, then poses each part, narrows by bounds and passes the result of ShapesOverlap to
 * HoldTouch. The cached parts and the manifolds share one index, the compound's child index, so
 * the two lists must keep the same length.
 */
#include "engine/physics/detail/TriggerCompoundAlgorithm.h"

#include <LinearMath/btAabbUtil2.h>

namespace engine::detail {

// Only the other shape is read here; compound_ stays null, which makes the first processCollision
// read the parts.
TriggerCompoundAlgorithm::TriggerCompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1, bool compoundFirst)
    : btCollisionAlgorithm(ci),
      compoundFirst_(compoundFirst),
      other_(*(compoundFirst ? body1 : body0)->getCollisionShape()) {}

TriggerCompoundAlgorithm::~TriggerCompoundAlgorithm() {
    for (size_t i = 0; i < manifolds_.size(); ++i) Release(i);
}

// An empty compound is refused too.
bool TriggerCompoundAlgorithm::Takes(const btCompoundShape& compound) {
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const int type = compound.getChildShape(i)->getShapeType();
        if (!OverlapShapes(type, type)) return false;
    }
    return compound.getNumChildShapes() > 0;
}

// Clearing the slot makes a second release harmless and lets HoldTouch make a new manifold there.
void TriggerCompoundAlgorithm::Release(size_t part) {
    if (manifolds_[part]) m_dispatcher->releaseManifold(manifolds_[part]);
    manifolds_[part] = nullptr;
}

void TriggerCompoundAlgorithm::ReadShapes(const btCompoundShape& compound, const btCollisionShape& other) {
    compound_ = &compound;
    revision_ = compound.getUpdateRevision();
    if (other_.shape != &other) other_ = OverlapShape(other);
    const size_t n = static_cast<size_t>(compound.getNumChildShapes());
    // Surplus manifolds must be released before the resize drops their pointers: going from 5
    // parts to 3 releases slots 3 and 4. The slots that remain keep their manifolds by index.
    for (size_t i = n; i < manifolds_.size(); ++i) Release(i);
    manifolds_.resize(n, nullptr);
    parts_.clear();
    for (size_t i = 0; i < n; ++i) parts_.emplace_back(*compound.getChildShape(static_cast<int>(i)));
}

void TriggerCompoundAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                                btManifoldResult*) {
    const btCollisionObjectWrapper* whole = compoundFirst_ ? body0 : body1;
    const btCollisionObjectWrapper* other = compoundFirst_ ? body1 : body0;
    const auto& compound = *static_cast<const btCompoundShape*>(whole->getCollisionShape());
    // A part added, removed or swapped bumps the revision (moved parts are read at every call).
    if (&compound != compound_ || compound.getUpdateRevision() != revision_ || other->getCollisionShape() != other_.shape)
        ReadShapes(compound, *other->getCollisionShape());
    const btBroadphaseProxy* reach = other->getCollisionObject()->getBroadphaseHandle();
    const btBroadphaseProxy* wholeReach = whole->getCollisionObject()->getBroadphaseHandle();
    const bool near = !reach || !wholeReach ||
                      TestAabbAgainstAabb2(wholeReach->m_aabbMin, wholeReach->m_aabbMax, reach->m_aabbMin, reach->m_aabbMax);
    const btTransform& wholePose = whole->getWorldTransform();
    const btTransform& otherPose = other->getWorldTransform();
    // Parts go through HoldTouch even when the bounds are apart, since that is what empties a
    // manifold left from an earlier touch.
    for (size_t i = 0; i < parts_.size(); ++i) {
        const int part = static_cast<int>(i);
        bool touch = near;
        if (touch) {
            // Worked out afresh at each call, so a part moved within the compound needs no new
            // read of the shapes.
            const btTransform pose = wholePose * compound.getChildTransform(part);
            // A part whose bounds miss the other's (its shape with the contact threshold round it)
            // cannot touch it.
            if (reach) {
                btVector3 lo, hi;
                compound.getChildShape(part)->getAabb(pose, lo, hi);
                touch = TestAabbAgainstAabb2(lo, hi, reach->m_aabbMin, reach->m_aabbMax);
            }
            touch = touch && ShapesOverlap(parts_[i], pose, other_, otherPose);
        }
        // The part's index goes on the compound's side: part 2 gives 2 and -1 when the compound is
        // body0, otherwise -1 and 2.
        HoldTouch(m_dispatcher, manifolds_[i], body0, body1, touch, compoundFirst_ ? part : -1,
                  compoundFirst_ ? -1 : part);
    }
}

// Manifolds of parts now apart are handed out as well, with no points in them.
void TriggerCompoundAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    for (btPersistentManifold* m : manifolds_)
        if (m) manifolds.push_back(m);
}

}  // namespace engine::detail
