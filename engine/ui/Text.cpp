/*
 * Breaks a string into lines, keeps the result while its inputs hold, and emits one quad per
 * glyph. LayoutAt does the breaking for one font size; Compute calls it once, or repeatedly when
 * searching for the best fit. LayoutFor puts the kept layout in front of that, and Populate draws
 * from it. Lines are byte ranges into the text rather than copies, so a layout is only meaningful
 * together with the text it was made from.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

#include <cmath>

namespace engine {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

}  // namespace

const Font& Text::GetFont() const { return font ? *font : Font::Default(); }

Text::Layout Text::LayoutAt(float size, const UiRect& rect) const {
    const Font& f = GetFont();
    Layout out;
    out.fontSize = size;
    out.lineHeight = f.LineHeight(size) * lineSpacing;
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    const float maxWidth = rect.size.x;
    auto width = [&](size_t b, size_t e) { return f.Measure(std::string_view(text).substr(b, e - b), size); };
    // Trailing spaces are dropped before measuring, so they do not shift centred or right-aligned
    // lines.
    auto push = [&](size_t b, size_t e) {
        while (e > b && IsSpace(text[e - 1])) --e;
        out.lines.push_back({b, e, width(b, e)});
    };

    if (text.empty()) return out;
    size_t paragraph = 0;
    // The <= gives text ending in a newline its empty last line: "a\n" yields two lines.
    while (paragraph <= text.size()) {
        size_t stop = text.find('\n', paragraph);
        if (stop == std::string::npos) stop = text.size();
        size_t lineStart = paragraph;
        size_t lastBreak = std::string::npos;  // the space after the last word that fits
        float lineWidth = 0.f;
        uint32_t prev = 0;
        for (size_t i = paragraph; wrap && i < stop;) {
            size_t next = i;
            const uint32_t cp = Font::NextCodepoint(text, next);
            const float advance = (prev ? f.Kerning(prev, cp, size) : 0.f) + f.Advance(cp, size);
            // Spaces never force a break and may hang past the edge. Requiring i > lineStart
            // leaves at least one character on each line, without which a very narrow rectangle
            // would loop forever.
            if (!IsSpace(text[i]) && lineWidth + advance > maxWidth && i > lineStart) {
                if (lastBreak != std::string::npos && lastBreak > lineStart) {
                    // With advances of 10, no kerning and a width of 35, "aa bb" overflows at the
                    // first b, so bytes 0..2 become a line and scanning resumes at byte 3.
                    push(lineStart, lastBreak);
                    i = lastBreak;
                    while (i < stop && IsSpace(text[i])) ++i;
                } else {
                    push(lineStart, i);  // a word wider than the line is cut by characters
                }
                lineStart = i;
                lastBreak = std::string::npos;
                lineWidth = 0.f;
                prev = 0;
                continue;
            }
            if (IsSpace(text[i])) lastBreak = i;
            lineWidth += advance;
            prev = cp;
            i = next;
        }
        push(lineStart, stop);
        paragraph = stop + 1;
    }

    for (const Line& l : out.lines)
        if (l.width > maxWidth + 0.01f && wrap) out.fits = false;
    const float height = out.lineHeight * static_cast<float>(out.lines.size());
    if (height > rect.size.y + 0.01f) {
        out.fits = false;
        if (verticalOverflow == VerticalWrapMode::Truncate) {
            // Only whole lines are kept: a height of 50 with lines of 20 leaves two. The layout
            // still counts as not fitting, which the best-fit search relies on.
            const auto keep = static_cast<size_t>(std::max(0.f, std::floor((rect.size.y + 0.01f) / out.lineHeight)));
            out.lines.resize(std::min(out.lines.size(), keep));
        }
    }
    return out;
}

bool Text::LayoutKept(const UiRect& rect) const {
    const LayoutInputs& k = layoutInputs_;
    // Only the rectangle's size is compared, since its position does not affect line breaks. Any
    // new setting that LayoutAt or Compute reads must be added here and to the inputs stored by
    // LayoutFor.
    return layoutKept_ && k.size == rect.size && k.text == text && k.font == &GetFont() && k.fontSize == fontSize &&
           k.bestFit == resizeTextForBestFit && k.minSize == resizeTextMinSize && k.maxSize == resizeTextMaxSize &&
           k.horizontal == horizontalOverflow && k.vertical == verticalOverflow && k.lineSpacing == lineSpacing;
}

Text::Layout Text::ComputeLayout() const { return LayoutFor(rectTransform().Rect()); }

const Text::Layout& Text::LayoutFor(const UiRect& rect) const {
    // The returned reference points at the kept layout, which a later call with other inputs
    // overwrites.
    if (LayoutKept(rect)) return layout_;
    layout_ = Compute(rect);
    layoutInputs_ = {text,
                     &GetFont(),
                     rect.size,
                     fontSize,
                     resizeTextMinSize,
                     resizeTextMaxSize,
                     resizeTextForBestFit,
                     horizontalOverflow,
                     verticalOverflow,
                     lineSpacing};
    layoutKept_ = true;
    return layout_;
}

Text::Layout Text::Compute(const UiRect& rect) const {
    if (!resizeTextForBestFit) return LayoutAt(static_cast<float>(fontSize), rect);
    // The largest whole size that fits; the minimum when none does.
    int lo = std::min(resizeTextMinSize, resizeTextMaxSize), hi = resizeTextMaxSize;
    while (lo < hi) {
        // Rounding up guarantees progress: for 10 and 11 it tries 11, whereas rounding down would
        // try 10 again and never finish. The search takes it that if a size fits, smaller ones do
        // too.
        const int mid = (lo + hi + 1) / 2;
        if (LayoutAt(static_cast<float>(mid), rect).fits)
            lo = mid;
        else
            hi = mid - 1;
    }
    return LayoutAt(static_cast<float>(lo), rect);
}

std::optional<Vec2> Text::PreferredSize() const {
    const Font& f = GetFont();
    const float size = static_cast<float>(fontSize);
    float w = 0.f;
    size_t b = 0;
    while (b <= text.size()) {
        size_t e = text.find('\n', b);
        if (e == std::string::npos) e = text.size();
        // The width is that of the longest paragraph unwrapped, while the height below comes from
        // wrapping at the present width.
        w = std::max(w, f.Measure(std::string_view(text).substr(b, e - b), size));
        b = e + 1;
    }
    UiRect rect = rectTransform().Rect();
    // A huge height keeps truncation from dropping lines that the preferred height must count.
    rect.size.y = 1e9f;
    const Layout l = LayoutAt(size, rect);
    return Vec2(w, l.lineHeight * static_cast<float>(l.lines.size()));
}

void Text::Populate(UiDrawList& list, const Vec4& c) const {
    const Font& f = GetFont();
    const UiRect rect = rectTransform().Rect();
    const Layout& l = LayoutFor(rect);
    if (l.lines.empty()) return;
    const Vec2 a = AnchorFraction(alignment);
    const float total = l.lineHeight * static_cast<float>(l.lines.size());
    // A fraction of 1 puts the block at the top and 0 at the bottom; at 0.5, a block of 40 in a
    // height of 100 starts 30 below the top.
    const float top = rect.Max().y - (rect.size.y - total) * (1.f - a.y);
    // Space added by line spacing is split evenly above and below each line.
    const float ascent = f.Ascent(l.fontSize) + (l.lineHeight - f.LineHeight(l.fontSize)) * 0.5f;
    for (size_t li = 0; li < l.lines.size(); ++li) {
        const Line& line = l.lines[li];
        float pen = rect.min.x + (rect.size.x - line.width) * a.x;
        const float baseline = top - ascent - l.lineHeight * static_cast<float>(li);
        uint32_t prev = 0;
        for (size_t i = line.begin; i < line.end;) {
            // NextCodepoint moves i past the bytes it reads, so the loop has no step of its own.
            const uint32_t cp = Font::NextCodepoint(text, i);
            if (prev) pen += f.Kerning(prev, cp, l.fontSize);
            Font::Glyph g;
            if (f.GetGlyph(cp, l.fontSize, g)) {
                UiRect r = g.rect;
                r.min += Vec2(pen, baseline);
                list.AddQuad(r, g.uv, c);
            }
            // The pen advances even when there is no glyph to draw, which keeps the gap.
            pen += f.Advance(cp, l.fontSize);
            prev = cp;
        }
    }
}

}  // namespace engine
