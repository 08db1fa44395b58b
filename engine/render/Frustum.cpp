/*
 * Cuts six planes out of a clip matrix and tests points, spheres and boxes against them.
 * FromMatrix also calls Pack, which copies the planes into per-component arrays; the SSE2 box test
 * reads those, the other tests read planes_, so both must be kept in step.
 */
#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

Frustum Frustum::FromMatrix(const Mat4& m) {
    // GLM stores columns first, so a row takes one element from each of the four columns.
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is inside when -w <= x <= w, and likewise for y and z. Each half becomes a plane,
    // such as w + x >= 0, whose normal points inward.
    const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        Vec3 n(p[i]);
        float len = glm::length(n);
        if (len <= 0) len = 1;
        // The distance is divided by the same length, so plane distances come out in world units
        // and can be compared with a sphere's radius.
        f.planes_[i].normal = n / len;
        f.planes_[i].distance = p[i].w / len;
    }
    f.Pack();
    return f;
}

void Frustum::Pack() {
    // Six planes fill eight lanes, two groups of four. Lanes 6 and 7 repeat plane 0, which cannot
    // change the answer.
    for (int i = 0; i < 8; ++i) {
        const Plane& pl = planes_[i < 6 ? i : 0];
        nx_[i] = pl.normal.x;
        ny_[i] = pl.normal.y;
        nz_[i] = pl.normal.z;
        d_[i] = pl.distance;
        flipX_[i] = pl.normal.x >= 0 ? 0u : 0x80000000u;
        flipY_[i] = pl.normal.y >= 0 ? 0u : 0x80000000u;
        flipZ_[i] = pl.normal.z >= 0 ? 0u : 0x80000000u;
    }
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

// Tests only the corner furthest inward for each plane. If even that lies behind one plane, the
// box is outside; a box near a frustum corner may pass although it is not visible.
bool Frustum::Intersects(const Bounds& b) const {
#if defined(__SSE2__)
    // Each lane does the plane loop's own operations in its order, so the answers are the same.
    const __m128 zero = _mm_setzero_ps();
    const __m128 cx = _mm_set1_ps(b.center.x), cy = _mm_set1_ps(b.center.y), cz = _mm_set1_ps(b.center.z);
    const __m128 ex = _mm_set1_ps(b.extents.x), ey = _mm_set1_ps(b.extents.y), ez = _mm_set1_ps(b.extents.z);
    // The extent with the normal's sign, as `n >= 0 ? e : -e`: negating is flipping the sign bit.
    auto signedExtent = [](const std::array<uint32_t, 8>& flip, int g, __m128 e) {
        return _mm_xor_ps(e, _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(&flip[g]))));
    };
    __m128 outside = zero;
    for (int g = 0; g < 8; g += 4) {
        // These loads need 16-byte alignment, so the packed arrays must keep it.
        const __m128 nx = _mm_load_ps(&nx_[g]), ny = _mm_load_ps(&ny_[g]), nz = _mm_load_ps(&nz_[g]);
        const __m128 fx = _mm_add_ps(cx, signedExtent(flipX_, g, ex));
        const __m128 fy = _mm_add_ps(cy, signedExtent(flipY_, g, ey));
        const __m128 fz = _mm_add_ps(cz, signedExtent(flipZ_, g, ez));
        __m128 dist = _mm_add_ps(_mm_mul_ps(nx, fx), _mm_mul_ps(ny, fy));
        dist = _mm_add_ps(dist, _mm_mul_ps(nz, fz));
        dist = _mm_add_ps(dist, _mm_load_ps(&d_[g]));
        outside = _mm_or_ps(outside, _mm_cmplt_ps(dist, zero));
    }
    // A set bit means that some plane has the whole box behind it.
    return _mm_movemask_ps(outside) == 0;
#else
    for (const Plane& pl : planes_) {
        // The box corner furthest along the plane's inward normal.
        Vec3 far = b.center + Vec3(pl.normal.x >= 0 ? b.extents.x : -b.extents.x,
                                   pl.normal.y >= 0 ? b.extents.y : -b.extents.y,
                                   pl.normal.z >= 0 ? b.extents.z : -b.extents.z);
        if (pl.GetDistanceToPoint(far) < 0) return false;
    }
    return true;
#endif
}

}  // namespace engine
