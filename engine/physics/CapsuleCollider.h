#pragma once
// A capsule along one local axis (direction 0 = X, 1 = Y, 2 = Z). Height is the full length
// including both caps; it never goes below twice the radius. All values may change every step:
// the shape is rebuilt only when one moves by more than 0.001.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, const Vec3& center = Vec3{0.f}, int direction = 1)
        : radius_(radius), height_(height), center_(center), direction_(direction) {}
    float Radius() const { return radius_; }
    void SetRadius(float r);
    float Height() const { return height_; }
    void SetHeight(float h);
    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& c);
    int Direction() const { return direction_; }
    void SetDirection(int axis);

    btCollisionShape* BuildShape(const Vec3& scale) const override;
    Vec3 ShapeCenter() const override { return center_; }
    Vec3 ClosestPointLocal(const Vec3& p, const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    Vec3 center_{0.f};
    int direction_ = 1;
};

}  // namespace engine
