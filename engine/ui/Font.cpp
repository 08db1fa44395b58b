/*
 * Reads a TrueType file through stb_truetype and answers layout and drawing queries from it. The
 * constructor keeps the file's bytes and bakes one range of glyphs at a single size into the
 * atlas; GetGlyph scales those boxes to the requested size, while advances, kerning and line
 * metrics come from the font's own tables. If loading fails, loaded_ stays false and the metrics
 * use fixed proportions. Const methods fill the caches in Impl, so concurrent calls on one font
 * need outside locking.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

// A private copy, so it cannot clash with the shared library's symbols that other users link.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include <fstream>
#include <iterator>
#include <unordered_map>

namespace engine {
namespace {

constexpr float kBakeSize = 32.f;
constexpr int kFirst = 32;
constexpr int kCount = 224;  // 32..255
constexpr int kAtlas = 512;

}  // namespace

struct Font::Impl {
    // stb_truetype keeps a pointer into these bytes, so they must stay unchanged for as long as
    // info is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    stbtt_packedchar packed[kCount]{};
    int ascent = 0, descent = 0, lineGap = 0;
    float unitScale = 0.f;
    std::unordered_map<uint32_t, float> unitAdvance;
    // Kerning in font units per pair: the table search is slow and every drawn text asks for each
    // pair of neighbours every frame.
    std::unordered_map<uint64_t, int> kern;
    // The size spans ascent to descent, not the em: with 1900 and -500 units, size 24 gives a
    // scale of 0.01, so 19 px above the baseline and 5 below.
    float ScaleFor(float size) const { return stbtt_ScaleForPixelHeight(&info, size); }
};

Font& Font::Default() {
    static Font font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return font;
}

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()) {
    std::ifstream in(path, std::ios::binary);
    impl_->data.assign(std::istreambuf_iterator<char>(in), {});
    if (impl_->data.empty() || !stbtt_InitFont(&impl_->info, impl_->data.data(), 0)) {
        Log::Error("Font '{}' could not be read; using fixed metrics", path);
        return;
    }
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    impl_->unitScale = stbtt_ScaleForPixelHeight(&impl_->info, 1.f);
    atlas_.assign(static_cast<size_t>(kAtlas) * kAtlas, 0);
    stbtt_pack_context pc;
    // If packing can't begin, atlasSize_ stays 0: GetGlyph then refuses everything, but the
    // metrics still work. The one-pixel padding keeps neighbouring glyphs apart when sampled.
    if (stbtt_PackBegin(&pc, atlas_.data(), kAtlas, kAtlas, 0, 1, nullptr)) {
        stbtt_PackSetOversampling(&pc, 1, 1);
        stbtt_PackFontRange(&pc, impl_->data.data(), 0, kBakeSize, kFirst, kCount, impl_->packed);
        stbtt_PackEnd(&pc);
        atlasSize_ = kAtlas;
    }
    loaded_ = true;
}

// Defined here because Impl is incomplete in the header.
Font::~Font() = default;

float Font::Advance(uint32_t cp, float size) const {
    if (!loaded_) return 0.55f * size;
    // Stored at size 1 and multiplied on return, since the scale is linear in the size; one entry
    // serves all sizes.
    auto [it, added] = impl_->unitAdvance.try_emplace(cp, 0.f);
    if (added) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &adv, &lsb);
        it->second = static_cast<float>(adv) * impl_->unitScale;
    }
    return it->second * size;
}

float Font::Kerning(uint32_t a, uint32_t b, float size) const {
    if (!loaded_) return 0.f;
    // The first code point fills the high 32 bits, so "AV" and "VA" are separate entries. Zero
    // results are stored too, which spares pairs without kerning another search.
    auto [it, added] = impl_->kern.try_emplace((static_cast<uint64_t>(a) << 32) | b, 0);
    if (added) it->second = stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b));
    if (it->second == 0) return 0.f;
    return static_cast<float>(it->second) * impl_->ScaleFor(size);
}

float Font::Ascent(float size) const {
    return loaded_ ? static_cast<float>(impl_->ascent) * impl_->ScaleFor(size) : 0.8f * size;
}
float Font::Descent(float size) const {
    return loaded_ ? static_cast<float>(impl_->descent) * impl_->ScaleFor(size) : -0.2f * size;
}
float Font::LineHeight(float size) const {
    if (!loaded_) return size;
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->ScaleFor(size);
}

// Sums pen movement, not inked width. A prev of 0 marks the start, where there is no pair to kern.
float Font::Measure(std::string_view text, float size) const {
    float w = 0.f;
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodepoint(text, i);
        if (prev) w += Kerning(prev, cp, size);
        w += Advance(cp, size);
        prev = cp;
    }
    return w;
}

bool Font::GetGlyph(uint32_t cp, float size, Glyph& out) const {
    if (!loaded_ || atlasSize_ == 0 || cp < static_cast<uint32_t>(kFirst) || cp >= static_cast<uint32_t>(kFirst + kCount))
        return false;
    const stbtt_packedchar& p = impl_->packed[cp - kFirst];
    if (p.x1 <= p.x0 || p.y1 <= p.y0) return false;
    // Size 16 against the 32-pixel bake gives 0.5, halving the offsets.
    const float k = size / kBakeSize;
    // The atlas offsets are y down from the baseline.
    out.rect = UiRect::FromMinMax({p.xoff * k, -p.yoff2 * k}, {p.xoff2 * k, -p.yoff * k});
    const float s = static_cast<float>(atlasSize_);
    // Atlas rows run downwards, so y1 is the glyph's lower edge and goes first: y1 = 96 gives v0 =
    // 0.1875.
    out.uv = {p.x0 / s, p.y1 / s, p.x1 / s, p.y0 / s};
    return true;
}

// Needs i < s.size(). At least one byte is consumed even on bad input, so loops over a text end.
uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call starts afresh on it.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace engine
