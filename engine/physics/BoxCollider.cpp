/*
 * Turns a full size and a scale into half extents, used alike for the Bullet box and for closest
 * points; a setter given a new value requests a rebuild through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/detail/BulletState.h"

#include <algorithm>

namespace engine {

void BoxCollider::SetSize(const Vec3& s) {
    if (s == size_) return;
    size_ = s;
    ShapeChanged();
}

void BoxCollider::SetCenter(const Vec3& c) {
    if (c == center_) return;
    center_ = c;
    ShapeChanged();
}

btCollisionShape* BoxCollider::BuildShape(const Vec3& scale) const {
    Vec3 he = glm::abs(size_ * scale) * 0.5f;
    auto* box = new btBoxShape(detail::ToBt(he));
    // Thin boxes (floors, walls) need a margin below their half thickness.
    float smallest = std::min({he.x, he.y, he.z});
    // Half extents of 0.5, 0.01 and 0.5 give a margin of 0.005; from 0.08 upward the 0.04 cap
    // holds.
    box->setMargin(std::clamp(smallest * 0.5f, 1e-4f, 0.04f));
    return box;
}

Vec3 BoxCollider::ClosestPointLocal(const Vec3& p, const Vec3& scale) const {
    Vec3 he = glm::abs(size_ * scale) * 0.5f;
    return glm::clamp(p, -he, he);
}

}  // namespace engine
