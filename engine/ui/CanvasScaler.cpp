/*
 * Computes a canvas scale from the screen size and the scaler's settings.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(const Vec2& screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // Sizes of zero or less would break the ratios and their logarithms.
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f)
        return 1.f;
    const float w = screen.x / referenceResolution.x;
    const float h = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(w, h);
        case ScreenMatchMode::Shrink: return std::max(w, h);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // With ratios w = 2 and h = 1 and a match of 0.5, the result is 2^0.5, about 1.41.
    return std::pow(2.f, std::log2(w) * (1.f - m) + std::log2(h) * m);
}

}  // namespace engine
