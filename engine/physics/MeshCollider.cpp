/*
 * Turns shared mesh data into a Bullet shape, either the convex hull of the vertices or a triangle
 * mesh that keeps its own triangles. The scale is baked into the points, so a shape fits only the
 * scale it was built for. Swapping the mesh or the convex flag ends in ShapeChanged.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletState.h"

namespace engine {

namespace {
// A triangle mesh shape that owns its triangles.
class OwningMeshShape : public btBvhTriangleMeshShape {
public:
    // The base is constructed first, from the raw pointer, and only then does the member take
    // ownership; Bullet does not free the triangles it is given.
    explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

private:
    std::unique_ptr<btTriangleMesh> mesh_;
};
}  // namespace

void MeshCollider::SetMesh(std::shared_ptr<const PhysicsMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}

btCollisionShape* MeshCollider::BuildShape(const Vec3& scale) const {
    if (!mesh_ || mesh_->vertices.empty()) return nullptr;
    if (convex_) {
        auto* hull = new btConvexHullShape();
        for (const Vec3& v : mesh_->vertices) hull->addPoint(detail::ToBt(v * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    auto tris = std::make_unique<btTriangleMesh>();
    const auto& v = mesh_->vertices;
    const auto& ix = mesh_->indices;
    // A trailing incomplete triple is ignored: seven indices make two triangles.
    for (size_t i = 0; i + 2 < ix.size(); i += 3) {
        if (ix[i] >= v.size() || ix[i + 1] >= v.size() || ix[i + 2] >= v.size()) {
            Log::Error("MeshCollider {}: triangle index out of range", Name());
            return nullptr;
        }
        tris->addTriangle(detail::ToBt(v[ix[i]] * scale), detail::ToBt(v[ix[i + 1]] * scale),
                          detail::ToBt(v[ix[i + 2]] * scale), false);
    }
    if (tris->getNumTriangles() == 0) return nullptr;
    return new OwningMeshShape(std::move(tris));
}

Vec3 MeshCollider::ClosestPointLocal(const Vec3& p, const Vec3& scale) const {
    if (!mesh_ || mesh_->vertices.empty()) return Vec3{0.f};
    Vec3 mn = mesh_->vertices[0] * scale, mx = mn;
    for (const Vec3& v : mesh_->vertices) {
        mn = glm::min(mn, v * scale);
        mx = glm::max(mx, v * scale);
    }
    // This is the nearest point of the bounding box, not of the surface; a point inside the box
    // comes back unchanged.
    return glm::clamp(p, mn, mx);
}

}  // namespace engine
