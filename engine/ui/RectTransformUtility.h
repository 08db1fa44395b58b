#pragma once
// Conversions between screen points (pixels, origin bottom left, y up) and UI rectangles.
#include "engine/math/Types.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;

class RectTransformUtility {
public:
    static bool RectangleContainsScreenPoint(const RectTransform& rt, const Vec2& screenPoint);
    // The point in the rectangle's local space (origin at its pivot); false when the rectangle is
    // collapsed so that no point maps.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, const Vec2& screenPoint, Vec2& local);
    static Vec2 WorldToScreenPoint(const Vec3& world) { return Vec2(world); }
    // The rectangle's screen bounds.
    static UiRect ScreenRect(const RectTransform& rt);
};

}  // namespace engine
