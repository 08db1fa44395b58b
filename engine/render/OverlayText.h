#pragma once
// Text on the overlay, drawn with stb_truetype from DejaVu Sans: glyphs baked into an R8 atlas
// per pixel size on first use. Latin-1 only; other code points draw as '?'. Measuring works
// headless (the atlas is built on the CPU).
#include "engine/render/Color.h"
#include "engine/render/Rect.h"

#include <string>

namespace engine {

class OverlayText {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Draws with the baseline of the first line at `baseline` (pixels, origin bottom-left); '\n'
    // starts a new line below. Returns the size of the text block.
    static Vec2 Draw(const std::string& utf8, Vec2 baseline, float pixelSize, const Color& color);
    static Vec2 Measure(const std::string& utf8, float pixelSize);
    // False when the font file could not be read (text then draws nothing).
    static bool Available();
};

}  // namespace engine
