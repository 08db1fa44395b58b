#pragma once
// Draws a mesh with the object's transform.
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh);
    const Mesh* DrawMesh() const override { return mesh_.get(); }
    Bounds WorldBounds() const override;
    bool BoundsFollowTransform() const override { return mesh_ != nullptr; }

private:
    std::shared_ptr<Mesh> mesh_;
    mutable uint64_t boundsVersion_ = 0;
    mutable uint64_t boundsMeshVersion_ = 0;
    mutable Bounds bounds_;
};

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

// A new object with a primitive mesh and the default material (or `material`).
GameObject* CreatePrimitive(PrimitiveType type, const std::string& name = "", Transform* parent = nullptr,
                            std::shared_ptr<Material> material = nullptr);

}  // namespace engine
