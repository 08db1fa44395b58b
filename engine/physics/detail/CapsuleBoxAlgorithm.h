#pragma once
// Internal: contacts between a capsule and a box in closed form. People stand and walk on boxes
// all over the city, and the library's general convex test (an iterative search) for each of
// those pairs every step was the largest part of its narrow phase. The result is the library's
// own: the closest points of the capsule's axis and the box's inner box, rounded by the capsule's
// radius and the box's margin; pairs whose inner shapes overlap go to the library's test. A pair
// of objects that have not moved since its last contacts keeps them as they are (people standing
// on the pavement): worked out again, the one new point would take its own place unchanged.
#include "engine/physics/detail/KeptContacts.h"

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& ci,
                        const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, bool boxFirst);
    ~CapsuleBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* out) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool boxFirst) { m_swapped = boxFirst; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    btPersistentManifold* manifold_;
    bool ownManifold_ = false;
    bool boxFirst_;
    KeptPoses poses_;
};

// The closest point of the segment from `a` to `b` to the box of half extents `half` about the
// origin: the parameter along the segment (0 at `a`); both points when they are wanted.
btScalar SegmentBoxClosest(const btVector3& a, const btVector3& b, const btVector3& half, btVector3& onSegment,
                           btVector3& onBox);

// True only when the whole segment lies farther than `reach` from that box, by more than any
// rounding of the closest points could make up: a quick answer for pairs far apart.
bool SegmentBoxApart(const btVector3& a, const btVector3& b, const btVector3& half, btScalar reach);

// Whether the closest points of the segment and that box, less `reach` and then `margin`, are
// at most zero apart: their verdict, without the search when the answer is plain.
bool SegmentBoxWithin(const btVector3& a, const btVector3& b, const btVector3& half, btScalar reach,
                      btScalar margin);

}  // namespace engine::detail
