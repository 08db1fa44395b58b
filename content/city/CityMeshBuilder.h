#pragma once
// Collects coloured geometry into one mesh, so that a whole piece of the city draws with one
// material: colours live in the vertices.
#include "engine/math/Types.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace content::city {

class CityMeshBuilder {
public:
    // A box with its centre, half size and heading (degrees about y, from +z toward +x).
    void Box(const engine::Vec3& center, const engine::Vec3& halfSize, float yawDeg, const engine::Color& top,
             const engine::Color& sides);
    void Box(const engine::Vec3& center, const engine::Vec3& halfSize, float yawDeg, const engine::Color& c) {
        Box(center, halfSize, yawDeg, c, c);
    }
    // A flat quad facing `normal`; corners in any order around it.
    void Quad(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c, const engine::Vec3& d,
              const engine::Vec3& normal, const engine::Color& color);
    // Another mesh (a primitive) placed with `transform` and painted one colour.
    void Append(const engine::Mesh& mesh, const engine::Mat4& transform, const engine::Color& color);

    bool Empty() const { return mesh_->vertices.empty(); }
    size_t VertexCount() const { return mesh_->vertices.size(); }
    // Hands over the mesh; the builder starts again empty.
    std::shared_ptr<engine::Mesh> Build(const std::string& name);

private:
    uint32_t Add(const engine::Vec3& p, const engine::Vec3& n, const engine::Color& c);
    // A triangle turned so that its front faces along its vertices' normal.
    void Tri(uint32_t a, uint32_t b, uint32_t c);

    std::shared_ptr<engine::Mesh> mesh_ = std::make_shared<engine::Mesh>();
    std::vector<uint32_t> indices_;
};

}  // namespace content::city
