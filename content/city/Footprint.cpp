/*
 * Geometry of oriented bands on the ground. The tests all work in the strip's own frame: Direction
 * gives the long axis, its perpendicular the cross axis, and distances are measured from the
 * centre. A Vec2 holds x and z here, so its y component is world z.
 */
#include "content/city/Footprint.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace content::city {

using engine::Vec2;

float Strip::Length() const { return glm::length(b - a); }

Vec2 Strip::Direction() const {
    const float len = Length();
    // The fallback is still a unit vector, so a strip of no length keeps usable axes and its
    // width.
    return len > 1e-6f ? (b - a) / len : Vec2{0.f, 1.f};
}

float Strip::YawDegrees() const {
    const Vec2 d = Direction();
    // The arguments are x then z, so (0, 1) gives 0 degrees and (1, 0) gives 90.
    return glm::degrees(std::atan2(d.x, d.y));
}

bool Strip::Contains(Vec2 p) const {
    const Vec2 d = Direction();
    const Vec2 n{-d.y, d.x};
    const Vec2 rel = p - Center();
    return std::abs(glm::dot(rel, d)) <= Length() * 0.5f && std::abs(glm::dot(rel, n)) <= halfWidth;
}

namespace {
std::array<Vec2, 4> Corners(const Strip& s) {
    const Vec2 d = s.Direction();
    const Vec2 n = Vec2{-d.y, d.x} * s.halfWidth;
    return {s.a + n, s.b + n, s.b - n, s.a - n};
}
}  // namespace

Rect Strip::Bounds() const {
    // Starts inside out, so the first corner replaces all four limits.
    Rect r{1e30f, 1e30f, -1e30f, -1e30f};
    for (const Vec2& c : Corners(*this)) {
        r.minX = std::min(r.minX, c.x);
        r.minZ = std::min(r.minZ, c.y);
        r.maxX = std::max(r.maxX, c.x);
        r.maxZ = std::max(r.maxZ, c.y);
    }
    return r;
}

bool Strip::Overlaps(const Rect& r) const {
    // The rectangle's own axes.
    if (!Bounds().Overlaps(r)) return false;
    // The strip's axes.
    const Vec2 d = Direction();
    const std::array<Vec2, 2> axes{d, Vec2{-d.y, d.x}};
    const std::array<float, 2> extent{Length() * 0.5f, halfWidth};
    const std::array<Vec2, 4> rc{Vec2{r.minX, r.minZ}, Vec2{r.maxX, r.minZ}, Vec2{r.maxX, r.maxZ},
                                 Vec2{r.minX, r.maxZ}};
    const Vec2 c = Center();
    for (size_t i = 0; i < 2; ++i) {
        float lo = 1e30f, hi = -1e30f;
        for (const Vec2& p : rc) {
            const float t = glm::dot(p - c, axes[i]);
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
        // A diagonal strip from (0,0) to (10,10) with half width 1 passes the bounds test against
        // the rectangle x 7..9, z 0..2. Across the strip that rectangle spans about -6.4 to -3.5,
        // beyond -1, so they are apart.
        if (lo >= extent[i] || hi <= -extent[i]) return false;
    }
    return true;
}

}  // namespace content::city
