#pragma once
// Internal: the walk of broadphase trees along a segment, nearer boxes first, that stops going
// down past the caller's bound as it shrinks. The library's own walk keeps the whole length and
// no order, so that even a ray that wants only its nearest hit, or its nearest few, visits every
// box the segment crosses in both trees of the broadphase.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace engine::detail {

class SegmentVisitor {
public:
    // The fraction along the segment past which nothing more is wanted; it may shrink during
    // the walk, and at zero the walk ends.
    btScalar bound = 1;
    virtual void Visit(const btDbvtNode* leaf) = 0;

protected:
    ~SegmentVisitor() = default;
};

// Every leaf of the `count` trees whose box the segment from `from` to `to` meets at a fraction
// no more than the visitor's bound, as the bound stands when the leaf comes up.
void WalkSegment(const btDbvt* const* trees, int count, const btVector3& from, const btVector3& to,
                 SegmentVisitor& visitor);

}  // namespace engine::detail
