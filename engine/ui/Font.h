#pragma once
// A TrueType font: glyph advances and line metrics at any pixel size for text layout, and a
// coverage atlas (one byte per pixel, row 0 at v = 0) of Latin-1 glyphs for drawing.
// Without a readable font file the metrics fall back to fixed proportions, so layout still works.
#include "engine/ui/UiRect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font {
public:
    // DejaVu Sans, loaded once.
    static Font& Default();
    explicit Font(const std::string& path);
    ~Font();

    bool Loaded() const { return loaded_; }
    float Advance(uint32_t codepoint, float size) const;
    float Kerning(uint32_t a, uint32_t b, float size) const;
    float Ascent(float size) const;
    float Descent(float size) const;  // negative: below the baseline
    float LineHeight(float size) const;
    // Width of a single line (no breaks).
    float Measure(std::string_view text, float size) const;

    struct Glyph {
        UiRect rect;  // relative to the pen on the baseline, y up
        Vec4 uv;      // u0, v0 (lower left), u1, v1 (upper right)
    };
    // False for glyphs without pixels (spaces) or outside the atlas.
    bool GetGlyph(uint32_t codepoint, float size, Glyph& out) const;
    int AtlasWidth() const { return atlasSize_; }
    int AtlasHeight() const { return atlasSize_; }
    const std::vector<uint8_t>& AtlasPixels() const { return atlas_; }

    // Decodes one UTF-8 code point at `i` and moves `i` past it (U+FFFD for broken bytes).
    static uint32_t NextCodepoint(std::string_view s, size_t& i);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;  // also caches advances at unit size (layout asks often)
    bool loaded_ = false;
    int atlasSize_ = 0;
    std::vector<uint8_t> atlas_;
};

}  // namespace engine
