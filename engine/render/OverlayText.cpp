/*
 * Draws and measures text with glyph atlases baked from one font. The font file is read on first
 * use, and an atlas is baked and kept for each whole pixel size. Layout walks the decoded text
 * once for both jobs: with a colour it sends a textured quad per visible glyph to Overlay, without
 * one it only adds up advances, so measured and drawn sizes agree. If the font cannot be read,
 * nothing is drawn and sizes are zero.
 */
#include "engine/render/OverlayText.h"

#include "engine/core/Log.h"
#include "engine/render/Overlay.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stb_truetype.h>
#include <vector>

namespace engine {

namespace {

constexpr int kFirst = 32, kCount = 224;  // U+0020..U+00FF

struct Atlas {
    std::shared_ptr<Texture> texture;
    std::vector<stbtt_bakedchar> chars = std::vector<stbtt_bakedchar>(kCount);
    float lineHeight = 0;
};

struct FontData {
    std::vector<uint8_t> bytes;
    bool ok = false;
    std::map<int, Atlas> atlases;
};

FontData& Data() {
    // Loaded once: a failure is remembered too, so it is logged once and not tried again.
    static FontData d = [] {
        FontData f;
        std::ifstream in(OverlayText::kDefaultFont, std::ios::binary);
        f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        stbtt_fontinfo info;
        f.ok = !f.bytes.empty() && stbtt_InitFont(&info, f.bytes.data(), stbtt_GetFontOffsetForIndex(f.bytes.data(), 0));
        if (!f.ok) Log::Error("Font {} cannot be read; text will not show", OverlayText::kDefaultFont);
        return f;
    }();
    return d;
}

Atlas* AtlasFor(float pixelSize) {
    FontData& d = Data();
    if (!d.ok) return nullptr;
    // Rounding and clamping limit how many atlases can pile up and how large they get.
    int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 6, 160);
    auto it = d.atlases.find(px);
    if (it != d.atlases.end()) return &it->second;
    Atlas a;
    // Doubles until the area holds kCount squares of px by px twice over: at 32 pixels that is
    // 458752, so 512 x 512 is too small and 1024 x 1024 is taken.
    int side = 256;
    while (side < 4096 && side * side < px * px * kCount * 2) side *= 2;
    std::vector<uint8_t> bitmap(static_cast<size_t>(side) * side);
    stbtt_BakeFontBitmap(d.bytes.data(), 0, static_cast<float>(px), bitmap.data(), side, side, kFirst, kCount,
                         a.chars.data());
    a.texture = std::make_shared<Texture>(side, side, TextureFormat::R8);
    // Baked rows run top-down; textures keep rows bottom-up.
    for (int y = 0; y < side; ++y)
        std::copy_n(&bitmap[static_cast<size_t>(y) * side], side, &a.texture->Pixels()[static_cast<size_t>(side - 1 - y) * side]);
    a.texture->Apply();
    a.lineHeight = px * 1.2f;
    // Map nodes stay where they are, so the returned pointer remains valid as other sizes are
    // added.
    return &d.atlases.emplace(px, std::move(a)).first->second;
}

// Latin-1 code points of UTF-8 text; anything else becomes '?'.
std::vector<int> Decode(const std::string& s) {
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The defaults handle a stray or cut-off byte: one '?' and one byte forward, so the loop
        // always advances.
        int cp = '?', len = 1;
        if (c < 0x80) cp = c;
        else if ((c & 0xE0) == 0xC0 && i + 1 < s.size() && (s[i + 1] & 0xC0) == 0x80) {
            // The bytes C3 A9 give 3 shifted left by 6, plus 29 hex, which is E9, the letter é.
            cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        } else if ((c & 0xF0) == 0xE0) len = 3;
        else if ((c & 0xF8) == 0xF0) len = 4;
        if (cp > 0xFF) cp = '?';
        out.push_back(cp);
        // A longer sequence cut off at the end may carry i past the size, which simply ends the
        // loop.
        i += len;
    }
    return out;
}

Vec2 Layout(const std::string& utf8, Vec2 baseline, float pixelSize, const Color* color) {
    Atlas* a = AtlasFor(pixelSize);
    if (!a) return {0, 0};
    // Makes up for the rounding and clamping in AtlasFor: a size of 200 uses the 160 atlas scaled
    // by 1.25.
    const float scale = pixelSize / std::clamp(std::round(pixelSize), 6.f, 160.f);
    const float side = static_cast<float>(a->texture->Width());
    float x = 0, y = 0, width = 0;
    int lines = 1;
    for (int cp : Decode(utf8)) {
        if (cp == '\n') {
            // Each finished line competes for the width before x starts over.
            width = std::max(width, x);
            x = 0;
            y -= a->lineHeight * scale;
            ++lines;
            continue;
        }
        // Other control characters have no glyph and take no space. Decode gives at most 255, so
        // the index below stays under kCount.
        if (cp < kFirst) continue;
        const stbtt_bakedchar& b = a->chars[cp - kFirst];
        // Blank glyphs such as the space have no box to draw but still advance.
        if (color && b.x1 > b.x0) {
            // Baked offsets are y-down from the baseline.
            float x0 = baseline.x + x + b.xoff * scale, y1 = baseline.y + y - b.yoff * scale;
            float x1 = x0 + (b.x1 - b.x0) * scale, y0 = y1 - (b.y1 - b.y0) * scale;
            // The atlas was flipped when copied, so the glyph's lower edge y1 becomes the bottom
            // of the texture rectangle at 1 - y1 / side.
            Rect uv(b.x0 / side, 1 - b.y1 / side, (b.x1 - b.x0) / side, (b.y1 - b.y0) / side);
            Overlay::DrawTexture(Rect(x0, y0, x1 - x0, y1 - y0), *a->texture, *color, uv);
        }
        x += b.xadvance * scale;
    }
    // The last line has no newline after it, so it is counted here.
    width = std::max(width, x);
    // Even empty text counts as one line high.
    return {width, lines * a->lineHeight * scale};
}

}  // namespace

Vec2 OverlayText::Draw(const std::string& utf8, Vec2 baseline, float pixelSize, const Color& color) {
    return Layout(utf8, baseline, pixelSize, &color);
}

Vec2 OverlayText::Measure(const std::string& utf8, float pixelSize) { return Layout(utf8, {0, 0}, pixelSize, nullptr); }

bool OverlayText::Available() { return Data().ok; }

}  // namespace engine
