#pragma once
// Draws the canvases each frame through the renderer's overlay, after the 3D frame's submissions
// and before the render system takes the overlay. Glyph atlases become textures on first use.
#include "engine/scene/System.h"
#include "engine/render/Overlay.h"
#include "engine/ui/UiDrawList.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Font;
class Texture;

class UiRenderSystem : public System {
public:
    int Order() const override { return 900; }
    void OnRender() override;
    // The draw list of the last frame.
    const UiDrawList& LastFrame() const { return list_; }

private:
    const Texture* FontTexture(const Font& font);
    UiDrawList list_;
    // One command's re-based vertices and indices, kept from frame to frame.
    std::vector<OverlayVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::map<const Font*, std::shared_ptr<Texture>> fontTextures_;
};

}  // namespace engine
