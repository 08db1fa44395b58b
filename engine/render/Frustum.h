#pragma once
// The six planes of a camera's view volume, for culling.
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <cstdint>

namespace engine {

struct Plane {
    Vec3 normal{0.f, 1.f, 0.f};  // points into the volume
    float distance = 0;          // dot(normal, p) + distance >= 0 inside
    float GetDistanceToPoint(const Vec3& p) const { return normal.x * p.x + normal.y * p.y + normal.z * p.z + distance; }
};

class Frustum {
public:
    enum Side { Left, Right, Bottom, Top, Near, Far };

    Frustum() = default;
    // From a world-to-clip matrix (projection * view) in OpenGL clip space.
    static Frustum FromMatrix(const Mat4& worldToClip);

    const std::array<Plane, 6>& Planes() const { return planes_; }
    bool Contains(const Vec3& point) const;
    bool IntersectsSphere(const Vec3& center, float radius) const;
    // True when the box is inside or crosses the volume.
    bool Intersects(const Bounds& b) const;

private:
    // The planes again by component, four lanes to a group, so a box meets all six at once
    // (culling asks this of every renderer for every camera); the last two lanes repeat the first
    // plane, which changes no answer.
    void Pack();

    std::array<Plane, 6> planes_{};
    alignas(16) std::array<float, 8> nx_{};
    alignas(16) std::array<float, 8> ny_{1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f};
    alignas(16) std::array<float, 8> nz_{};
    alignas(16) std::array<float, 8> d_{};
    // The sign bit where a normal's component is not >= 0 (negative or NaN): the box's far
    // corner lies on the extent's negative side there.
    alignas(16) std::array<uint32_t, 8> flipX_{}, flipY_{}, flipZ_{};
};

}  // namespace engine
