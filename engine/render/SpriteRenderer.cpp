/*
 * Builds a textured quad in world space from a texture rectangle, scaled to world units and placed
 * by the object's matrix. Size feeds both the drawn corners and the culling box, so the two agree.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/BoundsMath.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

// Each sprite starts with a new material, since SetTexture writes the texture straight into it.
SpriteRenderer::SpriteRenderer() {
    auto m = std::make_shared<Material>("Sprite", ShaderKind::Unlit);
    m->blend = BlendMode::Transparent;
    m->doubleSided = true;
    SetSharedMaterial(m);
}

void SpriteRenderer::SetTexture(std::shared_ptr<Texture> texture, const Rect& rect, float pixelsPerUnit) {
    texture_ = std::move(texture);
    rect_ = rect;
    pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    sharedMaterial()->mainTexture = texture_;
}

// A 200 by 100 pixel rect at 100 pixels per unit gives 2 by 1. A zero width or height falls back
// to the texture's own; without a texture the quad is 1 by 1.
Vec2 SpriteRenderer::Size() const {
    if (!texture_) return {1, 1};
    float w = rect_.width > 0 ? rect_.width : static_cast<float>(texture_->Width());
    float h = rect_.height > 0 ? rect_.height : static_cast<float>(texture_->Height());
    return Vec2(w, h) / pixelsPerUnit_;
}

bool SpriteRenderer::BuildGeometry(const Camera&, DynamicGeometry& out) {
    Vec2 half = Size() * 0.5f;
    Rect uv{0, 0, 1, 1};
    if (texture_ && rect_.width > 0 && rect_.height > 0) {
        float tw = static_cast<float>(texture_->Width()), th = static_cast<float>(texture_->Height());
        // A rect at x = 32, 64 wide, in a 128 pixel texture spans u from 0.25 to 0.75.
        uv = Rect(rect_.x / tw, rect_.y / th, rect_.width / tw, rect_.height / th);
    }
    float u0 = uv.x, u1 = uv.xMax(), v0 = uv.y, v1 = uv.yMax();
    // Flipping swaps texture coordinates, not corners, so the triangles' winding stays the same.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const Mat4& m = transform().LocalToWorldMatrix();
    // The zero w leaves the object's translation out of the normal.
    Vec3 n = glm::normalize(Vec3(m * Vec4(0, 0, -1, 0)));
    auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
    // Indices start after the vertices already in `out`, so earlier geometry is kept.
    uint32_t base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.push_back({at(-half.x, -half.y), n, {u0, v0}, color});
    out.vertices.push_back({at(half.x, -half.y), n, {u1, v0}, color});
    out.vertices.push_back({at(half.x, half.y), n, {u1, v1}, color});
    out.vertices.push_back({at(-half.x, half.y), n, {u0, v1}, color});
    out.indices.insert(out.indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
    return true;
}

Bounds SpriteRenderer::WorldBounds() const {
    Vec2 s = Size();
    Bounds local;
    // The small depth keeps the box from being completely flat.
    local.extents = Vec3(s * 0.5f, 0.01f);
    return TransformBounds(local, transform().LocalToWorldMatrix());
}

}  // namespace engine
