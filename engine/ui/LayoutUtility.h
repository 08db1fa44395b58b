#pragma once
// The minimum, preferred and flexible sizes of a UI object along an axis, from its layout
// element, its layout group or its graphic's content.
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

class Behaviour;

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

    // Fitters and layout groups join from their enable hook and leave from their disable hook and
    // destructor: a tree with none of them in it has nothing to lay out, and the frame's layout
    // then skips the walks over its nodes.
    static void DriverEnabled(const Behaviour* driver);
    static void DriverDisabled(const Behaviour* driver);
    // Whether an enabled fitter or group sits on `root` or below it.
    static bool HasDriverIn(const RectTransform& root);
};

}  // namespace engine
