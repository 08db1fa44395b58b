/*
 * Turns a list of points into a strip of quads that faces the camera, rebuilt from the current
 * points for the camera passed in. Every point becomes two vertices, pushed half a width to either
 * side across the line and the view direction, and neighbouring pairs are joined by two triangles.
 * Points are stored as given; WorldPoint applies the transform when useWorldSpace is off, for both
 * the geometry and the bounds.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/BoundsMath.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {

namespace {
// Lines share this one material until given another, so a change to it shows on each line still
// using it.
std::shared_ptr<Material> LineMaterial() {
    static std::shared_ptr<Material> m = [] {
        auto x = std::make_shared<Material>("Line", ShaderKind::Unlit);
        x->blend = BlendMode::Transparent;
        x->doubleSided = true;
        return x;
    }();
    return m;
}
}  // namespace

LineRenderer::LineRenderer() { SetSharedMaterial(LineMaterial()); }

// A negative count empties the line; points gained by growing start at the origin.
void LineRenderer::SetPositionCount(int n) { points_.resize(static_cast<size_t>(std::max(0, n)), Vec3{0.f}); }

void LineRenderer::SetPosition(int index, const Vec3& p) {
    if (index >= 0 && index < positionCount()) points_[index] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? points_[index] : Vec3{0.f};
}

void LineRenderer::SetPositions(const std::vector<Vec3>& points) { points_ = points; }

Vec3 LineRenderer::WorldPoint(int i) const { return useWorldSpace ? points_[i] : transform().TransformPoint(points_[i]); }

bool LineRenderer::BuildGeometry(const Camera& camera, DynamicGeometry& out) {
    const int n = positionCount();
    if (n < 2) return false;
    std::vector<Vec3> pts(n);
    for (int i = 0; i < n; ++i) pts[i] = WorldPoint(i);
    // Closing repeats the first point at the end, so three points give four pairs and three
    // segments.
    if (loop) pts.push_back(pts.front());
    const int count = static_cast<int>(pts.size());
    const Vec3 eye = camera.transform().Position();
    // The output may already hold vertices, so indices must start from its current size.
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    for (int i = 0; i < count; ++i) {
        // Inner points take their direction from both neighbours, which shares the bend; the two
        // ends clamp to their single segment.
        Vec3 prev = pts[std::max(0, i - 1)], next = pts[std::min(count - 1, i + 1)];
        Vec3 tangent = next - prev;
        if (glm::length(tangent) < 1e-9f) tangent = Vec3(1, 0, 0);
        Vec3 toEye = camera.orthographic ? -camera.transform().Forward() : eye - pts[i];
        Vec3 side = glm::cross(tangent, toEye);
        // A line pointing straight at the eye has no sideways direction, so try the world's up,
        // then plain X; normalizing a zero vector would give NaN.
        if (glm::length(side) < 1e-9f) side = glm::cross(tangent, Vec3(0, 1, 0));
        if (glm::length(side) < 1e-9f) side = Vec3(1, 0, 0);
        side = glm::normalize(side);
        // At least two points are left here, so the divisor is never zero; t is 0 at the first and
        // 1 at the last.
        float t = static_cast<float>(i) / (count - 1);
        float width = startWidth + (endWidth - startWidth) * t;
        Color c = Color::Lerp(startColor, endColor, t);
        Vec3 normal = glm::length(toEye) > 0 ? glm::normalize(toEye) : Vec3(0, 1, 0);
        out.vertices.push_back({pts[i] + side * (width * 0.5f), normal, {t, 1}, c});
        out.vertices.push_back({pts[i] - side * (width * 0.5f), normal, {t, 0}, c});
    }
    for (int i = 0; i + 1 < count; ++i) {
        // With base 10 and i = 1, a is 12 and the quad uses 12, 14, 13 and 13, 14, 15.
        uint32_t a = base + 2 * i;
        out.indices.insert(out.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    return true;
}

Bounds LineRenderer::WorldBounds() const {
    if (points_.empty()) return Renderer::WorldBounds();
    Vec3 mn = WorldPoint(0), mx = mn;
    for (int i = 1; i < positionCount(); ++i) {
        mn = glm::min(mn, WorldPoint(i));
        mx = glm::max(mx, WorldPoint(i));
    }
    // Points have no thickness, so grow the box by half the larger width to cover the strip's
    // edges.
    float pad = std::max(startWidth, endWidth) * 0.5f;
    return BoundsFromMinMax(mn - Vec3(pad), mx + Vec3(pad));
}

}  // namespace engine
