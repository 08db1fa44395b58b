#pragma once
// Alpha, interactivity and ray-cast blocking for a whole subtree. Groups multiply down the
// hierarchy until one that ignores its parents.
#include "engine/scene/Behaviour.h"

#include <vector>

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
    // The enabled groups of one object linked to those of its nearest parent with any, for a walk
    // down a tree that asks many objects' alpha without walking up from each.
    struct Chain {
        const Chain* up = nullptr;
        std::vector<const CanvasGroup*> groups;  // in order, to the first that ignores its parents
        bool stops = false;                      // that one is among them: `up` is not asked
        // The groups of `go` over `up`; false when it has none enabled (then `up` holds for it).
        bool Take(const GameObject& go, const Chain* up);
        // What EffectiveAlpha gives for an object whose groups and its parents' are `chain`.
        static float Alpha(const Chain* chain);
    };
    static bool AllowsInteraction(const GameObject& go);
    static bool AllowsRaycasts(const GameObject& go);
};

}  // namespace engine
