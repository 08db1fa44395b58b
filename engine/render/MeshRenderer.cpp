/*
 * Ties a mesh to an object's transform and caches its world bounds. The cache is keyed by the
 * transform's version and the mesh's version, so it is worked out again only after one of them
 * changes. CreatePrimitive builds each standard mesh on first use and attaches it to a new object.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/BoundsMath.h"
#include "engine/scene/GameObject.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : mesh_(std::move(mesh)) {
    // A null material leaves the one the base class set up.
    if (material) SetSharedMaterial(std::move(material));
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Two meshes can carry the same version number, which the comparison in WorldBounds could not
    // tell apart, so the transform's key is cleared here.
    boundsVersion_ = 0;
    NotifyChanged();
}

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh_) return Renderer::WorldBounds();
    uint64_t v = transform().Version();
    if (v != boundsVersion_ || mesh_->Version() != boundsMeshVersion_) {
        bounds_ = TransformBounds(mesh_->bounds(), transform().LocalToWorldMatrix());
        boundsVersion_ = v;
        boundsMeshVersion_ = mesh_->Version();
    }
    return bounds_;
}

GameObject* CreatePrimitive(PrimitiveType type, const std::string& name, Transform* parent,
                            std::shared_ptr<Material> material) {
    // Primitives share one mesh per kind.
    static std::shared_ptr<Mesh> meshes[6];
    static const char* names[6] = {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
    // The enum's order must match names, since its value indexes both arrays.
    int i = static_cast<int>(type);
    if (!meshes[i]) {
        switch (type) {
            case PrimitiveType::Box: meshes[i] = Mesh::Box(); break;
            case PrimitiveType::Sphere: meshes[i] = Mesh::Sphere(); break;
            case PrimitiveType::Capsule: meshes[i] = Mesh::Capsule(); break;
            case PrimitiveType::Cylinder: meshes[i] = Mesh::Cylinder(); break;
            case PrimitiveType::Plane: meshes[i] = Mesh::Plane(); break;
            case PrimitiveType::Quad: meshes[i] = Mesh::Quad(); break;
        }
    }
    // The shared mesh is not copied: editing it changes every primitive of that kind.
    GameObject* go = GameObject::Create(name.empty() ? names[i] : name, parent);
    go->AddComponent<MeshRenderer>(meshes[i], std::move(material));
    return go;
}

}  // namespace engine
