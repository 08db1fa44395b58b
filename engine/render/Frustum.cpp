#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>

namespace engine {

Frustum Frustum::FromMatrix(const Mat4& m) {
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        Vec3 n(p[i]);
        float len = glm::length(n);
        if (len <= 0) len = 1;
        f.planes_[i].normal = n / len;
        f.planes_[i].distance = p[i].w / len;
    }
    return f;
}

bool Frustum::Contains(const Vec3& point) const {
    for (const Plane& pl : planes_)
        if (pl.GetDistanceToPoint(point) < 0) return false;
    return true;
}

bool Frustum::IntersectsSphere(const Vec3& center, float radius) const {
    for (const Plane& pl : planes_)
        if (pl.GetDistanceToPoint(center) < -radius) return false;
    return true;
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const Plane& pl : planes_) {
        // The box corner furthest along the plane's inward normal.
        Vec3 far = b.center + Vec3(pl.normal.x >= 0 ? b.extents.x : -b.extents.x,
                                   pl.normal.y >= 0 ? b.extents.y : -b.extents.y,
                                   pl.normal.z >= 0 ? b.extents.z : -b.extents.z);
        if (pl.GetDistanceToPoint(far) < 0) return false;
    }
    return true;
}

}  // namespace engine
