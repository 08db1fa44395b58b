/*
 * Holds a sphere as an unscaled radius and centre; scale arrives only as an argument to the
 * overrides.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vec3& center = Vec3{0.f}) : radius_(radius), center_(center) {}
    float Radius() const { return radius_; }
    void SetRadius(float r);
    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& c);

    // Allocates a new shape on each call, built without the centre, which ShapeCenter reports
    // separately.
    btCollisionShape* BuildShape(const Vec3& scale) const override;
    Vec3 ShapeCenter() const override { return center_; }
    Vec3 ClosestPointLocal(const Vec3& p, const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
    Vec3 center_{0.f};
};

}  // namespace engine
