/*
 * Hands the canvases' draw list to the overlay, one call per command, in list order so that later
 * graphics cover earlier ones. Each command's vertices and indices are copied into buffers reused
 * between commands, and its glyph atlas is turned into a texture when first needed. In a frame
 * that plans no rendering only the layout runs, and list_ keeps its earlier contents.
 */
#include "engine/ui/UiRenderSystem.h"

#include "engine/render/Overlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"

#include <vector>

namespace engine {

const Texture* UiRenderSystem::FontTexture(const Font& font) {
    auto& tex = fontTextures_[&font];
    // A font whose atlas is still empty gets a null entry and is tried again at the next call;
    // once made, the texture is reused.
    if (!tex && font.AtlasWidth() > 0) {
        tex = std::make_shared<Texture>(font.AtlasWidth(), font.AtlasHeight(), TextureFormat::R8);
        tex->name = "UI glyphs";
        tex->wrapMode = TextureWrapMode::Clamp;
        tex->Pixels() = font.AtlasPixels();  // atlas row 0 is v = 0, as texture rows are
        tex->Apply();
    }
    return tex.get();
}

void UiRenderSystem::OnRender() {
    if (!RenderSystem::PlansThisFrame()) {
        // Nothing is planned to draw it: the canvases are laid out as every frame, not listed.
        Canvas::ForceUpdateCanvases();
        return;
    }
    Canvas::DrawAll(list_);
    const auto& vertices = list_.Vertices();
    const auto& indices = list_.Indices();
    std::vector<OverlayVertex>& v = vertices_;
    std::vector<uint32_t>& idx = indices_;
    for (const UiDrawCommand& c : list_.Commands()) {
        // Each command's vertices are contiguous; re-base them for the overlay.
        uint32_t lo = UINT32_MAX, hi = 0;
        for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
            // For indices between 8 and 11, lo is 8 and hi is 11: four vertices are copied and
            // index 10 becomes 2.
            lo = std::min(lo, indices[i]);
            hi = std::max(hi, indices[i]);
        }
        if (c.indexCount == 0) continue;
        v.clear();
        idx.clear();
        for (uint32_t i = lo; i <= hi; ++i)
            v.push_back({vertices[i].position, vertices[i].uv, Color(vertices[i].color)});
        for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) idx.push_back(indices[i] - lo);
        const Texture* t = c.font ? FontTexture(*c.font) : c.texture;
        if (c.clipped) Overlay::PushClip(Rect(c.clip.min.x, c.clip.min.y, c.clip.size.x, c.clip.size.y));
        Overlay::DrawTriangles(v.data(), v.size(), idx.data(), idx.size(), t);
        if (c.clipped) Overlay::PopClip();
    }
}

}  // namespace engine
