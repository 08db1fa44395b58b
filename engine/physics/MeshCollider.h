#pragma once
// A triangle mesh. Convex meshes (the hull of the vertices) may belong to bodies; concave ones are
// for static geometry only (on a body they are skipped with an error). A triangle's front face is
// the side cross(v1 - v0, v2 - v0) points to; rays never report back faces.
#include "engine/physics/Collider.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct PhysicsMesh {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle
};

class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<const PhysicsMesh> mesh, bool convex = false)
        : mesh_(std::move(mesh)), convex_(convex) {}
    const std::shared_ptr<const PhysicsMesh>& Mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const PhysicsMesh> mesh);
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

    btCollisionShape* BuildShape(const Vec3& scale) const override;
    Vec3 ShapeCenter() const override { return Vec3{0.f}; }
    Vec3 ClosestPointLocal(const Vec3& p, const Vec3& scale) const override;

private:
    std::shared_ptr<const PhysicsMesh> mesh_;
    bool convex_ = false;
};

}  // namespace engine
