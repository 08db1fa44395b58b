#pragma once
// The minimum, preferred and flexible sizes of a UI object along an axis, from its layout
// element, its layout group or its graphic's content.
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

class LayoutUtility {
public:
    using Axis = RectTransform::Axis;
    static float MinSize(const RectTransform& rt, Axis axis);
    static float PreferredSize(const RectTransform& rt, Axis axis);
    static float FlexibleSize(const RectTransform& rt, Axis axis);
    // Active children that take part in layout.
    static std::vector<RectTransform*> LayoutChildren(const RectTransform& rt);
    // Runs the fitters and layout groups of a tree: content size fitters bottom-up, then aspect
    // ratio fitters and layout groups top-down.
    static void Rebuild(RectTransform& root);
};

}  // namespace engine
