/*
 * Describes a capsule as a radius and an inner segment along one axis. Scaled derives both from
 * the stored values, and the Bullet shape and the closest point use it alike, so they agree on
 * clamping.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/detail/BulletState.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Setters compare with the stored value, so small changes add up until they pass this and trigger
// a rebuild.
constexpr float kRebuildTolerance = 0.001f;

struct Dims {
    float radius, half;  // half length of the inner segment
    int axis;
};

// Expects a non-negative scale. Radius 0.5 and height 2 along Y with scale (2, 3, 1) give radius
// 1, full height 6 and half segment 2.
Dims Scaled(float radius, float height, int axis, const Vec3& s) {
    // The constructor stores its direction unchecked, so the index is bounded here.
    axis = std::clamp(axis, 0, 2);
    float other = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::max(std::abs(radius) * other, 1e-4f);
    float h = std::max(std::abs(height) * s[axis], 2.f * r);
    return Dims{r, 0.5f * h - r, axis};
}
}  // namespace

void CapsuleCollider::SetRadius(float r) {
    if (std::abs(r - radius_) <= kRebuildTolerance) return;
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (std::abs(h - height_) <= kRebuildTolerance) return;
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vec3& c) {
    if (glm::all(glm::lessThanEqual(glm::abs(c - center_), Vec3{kRebuildTolerance}))) return;
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    axis = std::clamp(axis, 0, 2);
    if (axis == direction_) return;
    direction_ = axis;
    ShapeChanged();
}

btCollisionShape* CapsuleCollider::BuildShape(const Vec3& scale) const {
    Dims d = Scaled(radius_, height_, direction_, scale);
    float h = 2.f * d.half;
    if (d.axis == 0) return new btCapsuleShapeX(d.radius, h);
    if (d.axis == 2) return new btCapsuleShapeZ(d.radius, h);
    return new btCapsuleShape(d.radius, h);
}

Vec3 CapsuleCollider::ClosestPointLocal(const Vec3& p, const Vec3& scale) const {
    Dims d = Scaled(radius_, height_, direction_, scale);
    Vec3 onAxis{0.f};
    onAxis[d.axis] = std::clamp(p[d.axis], -d.half, d.half);
    Vec3 off = p - onAxis;
    float len = glm::length(off);
    // The division runs only when len exceeds the radius, which is at least 1e-4, so it cannot
    // divide by zero.
    return len <= d.radius ? p : onAxis + off * (d.radius / len);
}

}  // namespace engine
