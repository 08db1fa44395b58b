#pragma once
// A textured quad in the world (1 world unit per `pixelsPerUnit` texture pixels), facing the
// object's -Z like a quad, tinted by a colour.
#include "engine/render/Rect.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // `rect` in texture pixels (origin bottom-left); empty: the whole texture.
    void SetTexture(std::shared_ptr<Texture> texture, const Rect& rect = {}, float pixelsPerUnit = 100);
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    // World size of the quad.
    Vec2 Size() const;

    bool BuildGeometry(const Camera& camera, DynamicGeometry& out) override;
    Bounds WorldBounds() const override;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    float pixelsPerUnit_ = 100;
};

}  // namespace engine
