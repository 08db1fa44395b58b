/*
 * Builds, grows, tests and transforms boxes held as centre and half size. Growing goes through the
 * min and max corners and back; the overlap test and the transform work on centre and extents
 * directly.
 */
#include "engine/render/BoundsMath.h"

#include <cmath>

namespace engine {

Bounds BoundsFromMinMax(const Vec3& mn, const Vec3& mx) {
    Bounds b;
    b.center = (mn + mx) * 0.5f;
    b.extents = (mx - mn) * 0.5f;
    return b;
}

void Encapsulate(Bounds& b, const Vec3& p) { b = BoundsFromMinMax(glm::min(b.Min(), p), glm::max(b.Max(), p)); }

void Encapsulate(Bounds& b, const Bounds& other) {
    b = BoundsFromMinMax(glm::min(b.Min(), other.Min()), glm::max(b.Max(), other.Max()));
}

// Boxes overlap when, on each axis, the centres are no further apart than the two half sizes
// together; boxes that just touch count.
bool Intersects(const Bounds& a, const Bounds& b) {
    Vec3 d = glm::abs(a.center - b.center);
    Vec3 e = a.extents + b.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Bounds TransformBounds(const Bounds& b, const Mat4& m) {
    Bounds out;
    out.center = Vec3(m * Vec4(b.center, 1.f));
    // Extents of the moved box: the absolute matrix applied to the half size.
    for (int i = 0; i < 3; ++i)
        out.extents[i] = std::fabs(m[0][i]) * b.extents.x + std::fabs(m[1][i]) * b.extents.y +
                         std::fabs(m[2][i]) * b.extents.z;
    return out;
}

}  // namespace engine
