#include "engine/physics/detail/ShapeRay.h"

#include <cmath>
#include <utility>

namespace engine::detail {

bool RayEntersBox(const btVector3& half, const btVector3& from, const btVector3& delta, btScalar& fraction,
                  btVector3& normal) {
    btScalar tMin = 0, tMax = 1;
    int axis = -1;
    btScalar sign = 1;
    for (int i = 0; i < 3; ++i) {
        const btScalar oi = from[i], di = delta[i], h = half[i];
        if (std::fabs(di) < btScalar(1e-9)) {
            if (oi < -h || oi > h) return false;
            continue;
        }
        btScalar t0 = (-h - oi) / di, t1 = (h - oi) / di;
        btScalar s0 = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s0 = 1;
        }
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

ShapeRay RayEntry(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                  const btVector3& to, btScalar& fraction, btVector3& normal) {
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return ShapeRay::Unhandled;
    // The half extents with the margin, as the box gives them, without its three virtual calls.
    const auto& box = static_cast<const btBoxShape&>(shape);
    const btScalar margin = box.getMarginNV();
    const btVector3 half = box.getHalfExtentsWithoutMargin() + btVector3(margin, margin, margin);
    btVector3 n;
    if (!RayEntersBox(half, pose.invXform(from), pose.getBasis().transpose() * (to - from), fraction, n))
        return ShapeRay::Miss;
    normal = pose.getBasis() * n;
    return ShapeRay::Hit;
}

}  // namespace engine::detail
