/*
 * Gathers boxes, quads and whole meshes into one vertex list and one index list, then hands both
 * over as a single mesh. Boxes are made of quads and quads of triangles, which are wound to match
 * their normals; appended meshes bring their own indices. Build may be called repeatedly, each
 * call returning what was added since the last.
 */
#include "content/city/CityMeshBuilder.h"

#include <cmath>

namespace content::city {

using engine::Color;
using engine::Vec3;

// Grows all four arrays together, so that one index addresses the same vertex in each of them.
uint32_t CityMeshBuilder::Add(const Vec3& p, const Vec3& n, const Color& c) {
    mesh_->vertices.push_back(p);
    mesh_->normals.push_back(n);
    mesh_->uv.push_back({0.f, 0.f});
    mesh_->colors.push_back(c);
    return static_cast<uint32_t>(mesh_->vertices.size() - 1);
}

void CityMeshBuilder::Tri(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = mesh_->vertices;
    // With a = (0,0,0), b = (1,0,0), c = (0,0,1) and an upward normal the cross product is
    // (0,-1,0), so b and c are swapped. The normal of the first corner decides for the whole
    // triangle.
    const Vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
    if (glm::dot(face, mesh_->normals[a]) < 0.f) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
}

void CityMeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal,
                           const Color& color) {
    // Each quad gets four vertices of its own, so neighbouring faces keep hard edges and separate
    // colours.
    const uint32_t i0 = Add(a, normal, color), i1 = Add(b, normal, color), i2 = Add(c, normal, color),
                   i3 = Add(d, normal, color);
    // The split runs along a-c, so the corners have to follow the outline, in either direction.
    Tri(i0, i1, i2);
    Tri(i0, i2, i3);
}

void CityMeshBuilder::Box(const Vec3& center, const Vec3& h, float yawDeg, const Color& top, const Color& sides) {
    const float yaw = glm::radians(yawDeg);
    const Vec3 fwd{std::sin(yaw), 0.f, std::cos(yaw)};
    const Vec3 right{std::cos(yaw), 0.f, -std::sin(yaw)};
    const Vec3 up{0.f, 1.f, 0.f};
    const Vec3 axes[3] = {right * h.x, up * h.y, fwd * h.z};
    const Vec3 units[3] = {right, up, fwd};
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {1.f, -1.f}) {
            // No bottoms: nothing in the city is seen from below.
            if (axis == 1 && s < 0.f) continue;
            const Vec3 n = units[axis] * s;
            // The other two half axes span the face; taking them modulo 3 serves all three axes
            // with the same code.
            const Vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            const Vec3 c = center + axes[axis] * s;
            Quad(c - u - v, c + u - v, c + u + v, c - u + v, n, axis == 1 ? top : sides);
        }
}

void CityMeshBuilder::Append(const engine::Mesh& mesh, const engine::Mat4& transform, const Color& color) {
    const uint32_t base = static_cast<uint32_t>(mesh_->vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface when the transform scales
    // unevenly.
    const engine::Mat3 normalMatrix = glm::transpose(glm::inverse(engine::Mat3(transform)));
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec3 p = Vec3(transform * engine::Vec4(mesh.vertices[i], 1.f));
        const Vec3 n = i < mesh.normals.size() ? glm::normalize(normalMatrix * mesh.normals[i]) : Vec3{0.f, 1.f, 0.f};
        Add(p, n, color);
    }
    // All submeshes join the one index list, shifted past the vertices that were there before.
    for (int s = 0; s < mesh.SubMeshCount(); ++s)
        for (uint32_t idx : mesh.Triangles(s)) indices_.push_back(base + idx);
}

std::shared_ptr<engine::Mesh> CityMeshBuilder::Build(const std::string& name) {
    auto out = std::move(mesh_);
    out->name = name;
    out->SetTriangles(std::move(indices_));
    out->RecalculateBounds();
    // The move left mesh_ null, and Add, Empty and VertexCount dereference it without a check.
    mesh_ = std::make_shared<engine::Mesh>();
    indices_.clear();
    return out;
}

}  // namespace content::city
