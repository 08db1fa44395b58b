#pragma once
// Internal: where a segment first enters a box, in closed form. The library's ray against a
// convex shape closes in on the surface step by step: dearer, and it stops centimetres (on large
// boxes decimetres) short of it.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

enum class ShapeRay { Miss, Hit, Unhandled };

// The segment from `from` to `to` against `shape` placed at `pose`: the fraction along the
// segment and the world normal where it enters. A segment that starts inside the shape misses
// it. Unhandled for shapes other than boxes.
ShapeRay RayEntry(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                  const btVector3& to, btScalar& fraction, btVector3& normal);

// The library's ray cast against a sphere or a capsule reports a hit only within a centimetre of
// its surface: a segment that passes farther than this from the surface everywhere is a miss.
// (Against a box it may report one well off the box's faces, so boxes are always cast.)
inline constexpr btScalar kCastSlack = 0.05f;

// False only when the segment from `from` to `to` passes `shape`, a sphere or a capsule, by more
// than `slack` everywhere. True for other shapes.
bool RayMayMeet(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to,
                btScalar slack);

// Which children of a body a ray could report: the others are not cast at all.
class ChildFilter {
public:
    virtual bool Takes(int child) const = 0;

protected:
    ~ChildFilter() = default;
};

// The library's ray test of a body of several shapes (`object`'s compound shape), child by child
// in the library's order with each hit carrying its child's index, leaving out the spheres and
// capsules the segment passes by more than `slack` and the children `takes` refuses.
void RayTestChildren(const btTransform& fromPose, const btTransform& toPose, const btCollisionObject& object,
                     const btCompoundShape& compound, btCollisionWorld::RayResultCallback& result, btScalar slack,
                     const ChildFilter* takes = nullptr);

// The segment `from` + t * `delta` (t in [0, 1]) against the box of half extents `half` about the
// origin, in the box's own space. False on a miss and when it starts inside.
bool RayEntersBox(const btVector3& half, const btVector3& from, const btVector3& delta, btScalar& fraction,
                  btVector3& normal);

}  // namespace engine::detail
