#pragma once
// Alpha, interactivity and ray-cast blocking for a whole subtree. Groups multiply down the
// hierarchy until one that ignores its parents.
#include "engine/scene/Behaviour.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the enabled groups on `go` and above it.
    static float EffectiveAlpha(const GameObject& go);
    static bool AllowsInteraction(const GameObject& go);
    static bool AllowsRaycasts(const GameObject& go);
};

}  // namespace engine
