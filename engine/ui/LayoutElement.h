#pragma once
// Overrides the sizes a layout group reads from an object; a negative value leaves it unset.
#include "engine/scene/Behaviour.h"

namespace engine {

class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1.f, minHeight = -1.f;
    float preferredWidth = -1.f, preferredHeight = -1.f;
    float flexibleWidth = -1.f, flexibleHeight = -1.f;
};

}  // namespace engine
