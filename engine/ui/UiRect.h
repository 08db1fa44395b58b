#pragma once
// An axis-aligned rectangle in UI space: min corner and size, y up.
#include "engine/math/Types.h"

#include <algorithm>

namespace engine {

struct UiRect {
    Vec2 min{0.f};
    Vec2 size{0.f};

    static UiRect FromMinMax(const Vec2& lo, const Vec2& hi) { return {lo, hi - lo}; }
    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    bool Contains(const Vec2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    bool operator==(const UiRect&) const = default;
    // The overlap of two rectangles; empty (zero size) when they do not meet.
    UiRect Intersect(const UiRect& o) const {
        const Vec2 lo = glm::max(min, o.min);
        const Vec2 hi = glm::max(lo, glm::min(Max(), o.Max()));
        return FromMinMax(lo, hi);
    }
};

// Nine anchors of text and of children inside layout groups.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// 0, 0.5 or 1 along x (left to right) and y (bottom to top).
inline Vec2 AnchorFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {0.5f * static_cast<float>(i % 3), 1.f - 0.5f * static_cast<float>(i / 3)};
}

}  // namespace engine
