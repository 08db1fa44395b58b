#pragma once
// A text in its rectangle: size, alignment, colour, wrapping or overflow, and best fit (the
// largest size between the limits at which all of it fits).
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

#include <string>
#include <vector>

namespace engine {

class Font;

class Text : public Graphic {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    struct Line {
        size_t begin = 0, end = 0;  // byte range in the text
        float width = 0.f;
    };
    struct Layout {
        float fontSize = 0.f;
        float lineHeight = 0.f;
        std::vector<Line> lines;
        // True when every line fits the rectangle.
        bool fits = true;
    };

    Text() { color = {0.196f, 0.196f, 0.196f, 1.f}; }

    std::string text;
    Font* font = nullptr;  // none: the default font
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.f;

    const Font& GetFont() const;
    // The lines as drawn in the current rectangle.
    Layout ComputeLayout() const;
    std::string LineText(const Line& line) const { return text.substr(line.begin, line.end - line.begin); }
    // The unwrapped width and the height of the lines at the current width.
    std::optional<Vec2> PreferredSize() const override;
    void Populate(UiDrawList& list, const Vec4& finalColor) const override;
    const Font* GlyphFont() const override { return &GetFont(); }

private:
    Layout LayoutAt(float size, const UiRect& rect) const;
    Layout Compute(const UiRect& rect) const;

    // The last layout and what it was made from: drawn every frame, a text seldom changes.
    struct LayoutInputs {
        std::string text;
        const Font* font = nullptr;
        Vec2 size{-1.f};
        int fontSize = 0, minSize = 0, maxSize = 0;
        bool bestFit = false;
        HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
        VerticalWrapMode vertical = VerticalWrapMode::Truncate;
        float lineSpacing = 0.f;
    };
    bool LayoutKept(const UiRect& rect) const;
    // The kept layout, made again first if its inputs changed.
    const Layout& LayoutFor(const UiRect& rect) const;
    mutable LayoutInputs layoutInputs_;
    mutable Layout layout_;
    mutable bool layoutKept_ = false;
};

}  // namespace engine
