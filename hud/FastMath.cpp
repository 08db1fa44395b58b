/*
 * Computes rectangle tests and segment crossings in x and y; LineIntersectionRect tries the
 * rectangle's edges one by one through Intersects.
 */
#include "hud/FastMath.h"

#include <cmath>

namespace Game::Tools {

// Points on the border count as inside.
bool FastMath::PointInRect(const engine::Vec3& p, const ViewRect& r) {
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

engine::Vec3 FastMath::SetVectorLength(const engine::Vec3& v, float length) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0.f ? v * (length / l) : engine::Vec3{0.f};
}

bool FastMath::Intersects(const engine::Vec3& a1, const engine::Vec3& a2, const engine::Vec3& b1,
                          const engine::Vec3& b2, engine::Vec3& point) {
    point = engine::Vec3{0.f};
    const engine::Vec3 da = a2 - a1, db = b2 - b1, ab = b1 - a1;
    // The cross product of both directions, zero for parallel segments, which count as not
    // crossing even when they overlap.
    const float c = da.x * db.y - da.y * db.x;
    if (c == 0.f) return false;
    // t is the position along a and u along b, each within 0 to 1. For (0,0)-(4,4) and
    // (0,4)-(4,0), c is -32 and both are 0.5, giving (2,2).
    const float t = (ab.x * db.y - ab.y * db.x) / c;
    if (t < 0.f || t > 1.f) return false;
    const float u = (da.y * ab.x - da.x * ab.y) / c;
    if (u < 0.f || u > 1.f) return false;
    point = {a1.x + t * da.x, a1.y + t * da.y, a1.z + t * (a2.z - a1.z)};
    return true;
}

engine::Vec3 FastMath::LineIntersectionRect(const engine::Vec3& a1, const engine::Vec3& a2, const ViewRect& r) {
    const engine::Vec3 edges[4][2] = {
        {{r.xMax(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0}},
        {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}},
        {{r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}},
        {{r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}},
    };
    engine::Vec3 p{0.f};
    for (const auto& e : edges)
        if (Intersects(a1, a2, e[0], e[1], p)) return p;
    return engine::Vec3{0.f};
}

}  // namespace Game::Tools
