/*
 * Holds triangle data by submesh and builds the primitive shapes. SetTriangles filters indices
 * against the current vertices, then refreshes the bounds and raises the version, so vertices must
 * be filled in first. The primitives go through Builder, which collects vertices with their
 * normals, turns each triangle to agree with those normals and hands the result to SetTriangles in
 * Done. Round shapes share Grid, which lays out rows of vertices and joins neighbours.
 */
#include "engine/render/Mesh.h"

#include "engine/math/Scalar.h"
#include "engine/render/BoundsMath.h"
#include "engine/render/FramePlan.h"
#include "engine/render/RenderSystem.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

Mesh::~Mesh() {
    // The backend may not exist, as when a mesh outlives it or nothing was ever drawn.
    if (auto* b = RenderSystem::Backend()) b->Release(*this);
}

const std::vector<uint32_t>& Mesh::Triangles(int submesh) const {
    // A submesh out of range yields this shared empty list, so the returned reference is valid
    // either way.
    static const std::vector<uint32_t> kNone;
    return submesh >= 0 && submesh < SubMeshCount() ? submeshes_[submesh] : kNone;
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int submesh) {
    if (submesh < 0) return;
    // Submeshes skipped over by a higher index are created empty.
    if (submesh >= SubMeshCount()) submeshes_.resize(submesh + 1);
    // Indices past the vertices would read outside the buffers: drop the broken triangles.
    std::vector<uint32_t> clean;
    clean.reserve(indices.size());
    // One or two indices left over at the end form no triangle and are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        if (indices[i] < vertices.size() && indices[i + 1] < vertices.size() && indices[i + 2] < vertices.size())
            clean.insert(clean.end(), {indices[i], indices[i + 1], indices[i + 2]});
    submeshes_[submesh] = std::move(clean);
    // Bounds cover all the vertices, including those no triangle uses.
    RecalculateBounds();
    MarkChanged();
}

size_t Mesh::IndexCount() const {
    size_t n = 0;
    for (const auto& s : submeshes_) n += s.size();
    return n;
}

void Mesh::RecalculateNormals() {
    // Starts from zero because each triangle adds its normal to its three corners.
    normals.assign(vertices.size(), Vec3{0.f});
    for (const auto& s : submeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vec3 &a = vertices[s[i]], &b = vertices[s[i + 1]], &c = vertices[s[i + 2]];
            // Clockwise front faces: (b - a) x (c - a) points out of the front.
            Vec3 n = glm::cross(b - a, c - a);
            // The cross product is left unnormalized: its length is twice the triangle's area, so
            // large triangles weigh more in a shared vertex's normal.
            normals[s[i]] += n;
            normals[s[i + 1]] += n;
            normals[s[i + 2]] += n;
        }
    // Vertices without a triangle, or whose normals cancel out, get straight up instead of a
    // division by zero.
    for (Vec3& n : normals) n = glm::length(n) > 0 ? glm::normalize(n) : Vec3{0, 1, 0};
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    // Without this, reading vertices[0] below would be out of range.
    if (vertices.empty()) {
        bounds_ = Bounds{};
        return;
    }
    Vec3 mn = vertices[0], mx = vertices[0];
    for (const Vec3& v : vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_ = BoundsFromMinMax(mn, mx);
}

namespace {

// Gathers one mesh: Add returns the new vertex's index, and Tri, Quad and Grid join such indices.
// The index list is kept apart until Done, because SetTriangles checks it against the finished
// vertices.
struct Builder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;
    uint32_t Add(const Vec3& p, const Vec3& n, const Vec2& uv) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(n);
        mesh->uv.push_back(uv);
        return static_cast<uint32_t>(mesh->vertices.size() - 1);
    }
    // A triangle turned so that its front (clockwise) faces along the vertices' normals.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh->vertices;
        const auto& n = mesh->normals;
        Vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        // On the box's +X side the cross product is (1, 0, 0) and agrees with the normals, so the
        // order stays; on the -X side the same order gives (1, 0, 0) against normals of (-1, 0,
        // 0), so b and c swap.
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // Rows of `cols + 1` vertices made by `vertex(i, j)`; quads between neighbours.
    template <typename F>
    void Grid(int rows, int cols, F vertex) {
        // Taken before the vertices are added, so a grid can follow others in the same mesh.
        uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        for (int i = 0; i <= rows; ++i)
            for (int j = 0; j <= cols; ++j) vertex(i, j);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                // Rows are cols + 1 apart: with base 0, 24 columns, i = 1 and j = 2, a is 27, b
                // 28, c 53 and d 52.
                uint32_t a = base + i * (cols + 1) + j;
                uint32_t b = a + 1, c = a + cols + 2, d = a + cols + 1;
                const auto& v = mesh->vertices;
                // Skip triangles collapsed at the poles.
                if (glm::length(glm::cross(v[b] - v[a], v[c] - v[a])) > 1e-9f) Tri(a, b, c);
                if (glm::length(glm::cross(v[c] - v[a], v[d] - v[a])) > 1e-9f) Tri(a, c, d);
            }
    }
    std::shared_ptr<Mesh> Done(const char* name) {
        mesh->name = name;
        // This moves the index list out and also computes the bounds, so a Builder serves for one
        // mesh.
        mesh->SetTriangles(std::move(tris));
        return mesh;
    }
};

constexpr int kSegments = 24;
constexpr int kRings = 16;

struct Ring {
    float r, y;    // radius and height of the ring
    float nr, ny;  // normal: outwards by nr, up by ny
};

// A surface of revolution about Y: `profile(t)` gives the ring for t in 0..1 from bottom to top.
template <typename F>
void Revolve(Builder& b, int rings, F profile) {
    // The last column repeats the first one's position with u = 1 instead of 0; sharing those
    // vertices would squeeze the whole texture backwards into the last strip.
    b.Grid(rings, kSegments, [&](int i, int j) {
        float t = static_cast<float>(i) / rings;
        float a = 2 * math::PI * j / kSegments;
        Ring g = profile(i, t);
        Vec3 dir(std::sin(a), 0, std::cos(a));
        b.Add(dir * g.r + Vec3(0, g.y, 0), glm::normalize(dir * g.nr + Vec3(0, g.ny, 0)),
              Vec2(static_cast<float>(j) / kSegments, t));
    });
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Box() {
    Builder b;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Each side gets its own four vertices, 24 in all, because a corner shared by three sides
    // could hold only one normal.
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {1.f, -1.f}) {
            Vec3 n = axes[axis] * s;
            Vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            uint32_t i0 = b.Add(n * 0.5f + (-u - v) * 0.5f, n, {0, 0});
            uint32_t i1 = b.Add(n * 0.5f + (u - v) * 0.5f, n, {1, 0});
            uint32_t i2 = b.Add(n * 0.5f + (u + v) * 0.5f, n, {1, 1});
            uint32_t i3 = b.Add(n * 0.5f + (-u + v) * 0.5f, n, {0, 1});
            b.Quad(i0, i1, i2, i3);
        }
    return b.Done("Cube");
}

std::shared_ptr<Mesh> Mesh::Sphere() {
    Builder b;
    Revolve(b, kRings, [](int, float t) {
        // The angle runs from -90 degrees at the bottom pole to 90 at the top; its cosine gives
        // the ring's radius and its sine the height.
        float phi = math::PI * (t - 0.5f);
        return Ring{0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
    });
    return b.Done("Sphere");
}

std::shared_ptr<Mesh> Mesh::Capsule() {
    Builder b;
    // Rows 0..half: the bottom hemisphere about y = -0.5; rows half+1..: the top one about 0.5. The
    // strip between the two equators is the side.
    const int half = kRings / 2;
    // With kRings at 16, half is 8 and there are 18 rows: row 8 is the lower equator at y = -0.5,
    // row 9 the upper one at 0.5, both with angle 0, and row 17 ends at y = 1. The extra ring
    // makes room for the second equator.
    Revolve(b, kRings + 1, [half](int i, float) {
        bool top = i > half;
        float phi = top ? math::PI * 0.5f * (i - half - 1) / half : math::PI * 0.5f * (i - half) / half;
        return Ring{0.5f * std::cos(phi), (top ? 0.5f : -0.5f) + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
    });
    return b.Done("Capsule");
}

std::shared_ptr<Mesh> Mesh::Cylinder() {
    Builder b;
    // The side's normals point straight outwards, so the caps below add their own rim vertices to
    // keep the edge sharp.
    b.Grid(1, kSegments, [&](int i, int j) {
        float a = 2 * math::PI * j / kSegments;
        Vec3 dir(std::sin(a), 0, std::cos(a));
        b.Add(dir * 0.5f + Vec3(0, i == 0 ? -1.f : 1.f, 0), dir, Vec2(static_cast<float>(j) / kSegments, i));
    });
    for (float s : {-1.f, 1.f}) {
        Vec3 n(0, s, 0);
        uint32_t center = b.Add(Vec3(0, s, 0), n, {0.5f, 0.5f});
        uint32_t first = 0;
        for (int j = 0; j <= kSegments; ++j) {
            float a = 2 * math::PI * j / kSegments;
            uint32_t k = b.Add(Vec3(std::sin(a) * 0.5f, s, std::cos(a) * 0.5f), n,
                               {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
            // Rim vertices are added one after another, so k - 1 is the previous one; the first
            // has no partner yet. The rim's last vertex repeats its first position and closes the
            // fan.
            if (j > 0) b.Tri(center, k - 1, k);
            else first = k;
        }
        (void)first;
    }
    return b.Done("Cylinder");
}

std::shared_ptr<Mesh> Mesh::Plane() {
    Builder b;
    b.Grid(10, 10, [&](int i, int j) {
        // Eleven rows and columns one unit apart run from -5 to 5, while the texture spans the
        // plane once.
        b.Add(Vec3(-5 + j, 0, -5 + i), Vec3(0, 1, 0), Vec2(j / 10.f, i / 10.f));
    });
    return b.Done("Plane");
}

std::shared_ptr<Mesh> Mesh::Quad() {
    Builder b;
    Vec3 n(0, 0, -1);
    uint32_t a = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    uint32_t c = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    uint32_t d = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    uint32_t e = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(a, c, d, e);
    return b.Done("Quad");
}

}  // namespace engine
