#pragma once
// Sizes its object to the minimum or preferred size of its content (a layout group or a text).
#include "engine/scene/Behaviour.h"

namespace engine {

class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();

    ~ContentSizeFitter() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
