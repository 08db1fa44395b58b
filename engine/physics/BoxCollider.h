/*
 * Holds a box as full edge lengths and a centre, both before scaling; the setters go through
 * ShapeChanged, so a registered collider is marked for an update.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3{0.f}) : size_(size), center_(center) {}
    const Vec3& Size() const { return size_; }
    void SetSize(const Vec3& s);
    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& c);

    btCollisionShape* BuildShape(const Vec3& scale) const override;
    Vec3 ShapeCenter() const override { return center_; }
    Vec3 ClosestPointLocal(const Vec3& p, const Vec3& scale) const override;

private:
    // Full edge lengths, not half extents: the default is a unit cube.
    Vec3 size_{1.f};
    Vec3 center_{0.f};
};

}  // namespace engine
