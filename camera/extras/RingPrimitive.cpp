/*
 * Builds a flat ring between two ellipses, either on a new object or in the mesh that an existing
 * ring already holds. Create and Generate both go through GenerateGeometry, which clamps its
 * input, fills the vertex arrays and then joins neighbouring vertex pairs into triangles. Generate
 * changes the mesh in place, so the object keeps its renderer, material and rotation.
 */
#include "camera/extras/RingPrimitive.h"

#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Game::Character {

engine::GameObject* RingPrimitive::Create(float radiusX, float radiusZ, float width,
                                          const engine::Color& color, int segments) {
    engine::GameObject* ring = engine::GameObject::Create("DebugRing");
    auto mesh = std::make_shared<engine::Mesh>();
    GenerateGeometry(*mesh, radiusX, radiusZ, width, segments);
    ring->AddComponent<engine::MeshRenderer>(
        mesh, engine::Material::Create(color, engine::ShaderKind::Lit, "VertexLit"));
    // The normals point down; half a turn about the right axis makes the ring face up.
    ring->transform().SetRotation(
        engine::math::AngleAxis(180, engine::math::Right(ring->transform().Rotation())) *
        ring->transform().Rotation());
    return ring;
}

void RingPrimitive::Generate(float radiusX, float radiusZ, float width, engine::GameObject* ring,
                             int segments) {
    if (!ring) return;
    auto* renderer = ring->GetComponent<engine::MeshRenderer>();
    // A ring object without a renderer or a mesh is left as it is.
    if (!renderer || !renderer->mesh()) return;
    GenerateGeometry(*renderer->mesh(), radiusX, radiusZ, width, segments);
}

void RingPrimitive::GenerateGeometry(engine::Mesh& mesh, float rx, float rz, float w, int n) {
    rx = std::clamp(rx, 0.f, 100.f);
    rz = std::clamp(rz, 0.f, 100.f);
    w = std::clamp(w, 0.f, 100.f);
    n = std::clamp(n, 3, 100);
    mesh.vertices.clear();
    mesh.normals.clear();
    mesh.uv.clear();
    const auto count = static_cast<size_t>(n);
    mesh.vertices.reserve(2 * count);
    const float k = rx / rz / 2;
    for (int i = 0; i < n; ++i) {
        // The angle starts at +z and runs toward +x: with n = 4 the outer vertices lie at (0, rz),
        // (rx, 0), (0, -rz) and (-rx, 0) in x and z.
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        const float s = std::sin(a), c = std::cos(a);
        mesh.vertices.push_back({rx * s, 0, rz * c});
        // The width comes off both radii: radii 5 and 3 with width 1 give an inner ellipse of 4
        // and 2.
        mesh.vertices.push_back({(rx - w) * s, 0, (rz - w) * c});
        mesh.uv.push_back({k * s + 0.5f, k * c + 0.5f});
        mesh.uv.push_back({0.5f * s + 0.5f, 0.5f * c + 0.5f});
    }
    mesh.normals.assign(2 * count, engine::Vec3{0, -1, 0});
    std::vector<uint32_t> triangles;
    triangles.reserve(6 * count);
    const auto total = static_cast<uint32_t>(2 * count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t outer = 2 * i, inner = 2 * i + 1;
        // The modulo closes the ring: with n = 3 and i = 2, total is 6, so nextOuter is 6 % 6 = 0
        // and nextInner is 7 % 6 = 1.
        const uint32_t nextOuter = (2 * i + 2) % total, nextInner = (2 * i + 3) % total;
        // Both triangles of a segment are wound the same way, so they face the same side; keep the
        // index order when changing this.
        triangles.insert(triangles.end(), {inner, outer, nextInner, outer, nextOuter, nextInner});
    }
    mesh.SetTriangles(std::move(triangles));
    // The bounds depend on the new vertices, so they are computed after the arrays are filled.
    mesh.RecalculateBounds();
    mesh.MarkChanged();
}

}  // namespace Game::Character
