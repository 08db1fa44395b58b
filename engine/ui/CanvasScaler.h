#pragma once
// Chooses the scale factor of a root canvas: a constant, or one that maps a reference
// resolution to the screen, blending the width and height ratios logarithmically by `match`
// (0: match width, 1: match height).
#include "engine/scene/Behaviour.h"
#include "engine/math/Types.h"

namespace engine {

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.f;
    Vec2 referenceResolution{800.f, 600.f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.f;

    float ComputeScaleFactor(const Vec2& screen) const;
};

}  // namespace engine
