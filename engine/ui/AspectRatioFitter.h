#pragma once
// Keeps its object at an aspect ratio (width / height): one side follows the other, or it fits
// inside or envelops the parent.
#include "engine/scene/Behaviour.h"

namespace engine {

class AspectRatioFitter : public Behaviour {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1.f;

    void SetLayout();

    ~AspectRatioFitter() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
