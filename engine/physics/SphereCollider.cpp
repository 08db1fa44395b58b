/*
 * Turns a radius and a scale into a Bullet sphere, and answers closest-point queries with the same
 * scaled radius.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/detail/BulletState.h"

#include <algorithm>

namespace engine {

namespace {
// The largest axis wins, so the shape stays round: radius 0.5 at scale (1, 2, 3) gives 1.5.
float ScaledRadius(float r, const Vec3& s) { return std::abs(r) * std::max({s.x, s.y, s.z}); }
}  // namespace

void SphereCollider::SetRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

void SphereCollider::SetCenter(const Vec3& c) {
    if (c == center_) return;
    center_ = c;
    ShapeChanged();
}

btCollisionShape* SphereCollider::BuildShape(const Vec3& scale) const {
    return new btSphereShape(std::max(ScaledRadius(radius_, scale), 1e-4f));
}

Vec3 SphereCollider::ClosestPointLocal(const Vec3& p, const Vec3& scale) const {
    float r = ScaledRadius(radius_, scale);
    float d = glm::length(p);
    // Measured from the sphere's centre: with r = 1, (0, 2, 0) becomes (0, 1, 0).
    return d <= r ? p : p * (r / d);
}

}  // namespace engine
