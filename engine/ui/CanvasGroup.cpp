#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Visits the enabled groups of `at` in order; false after one that ignores its parents or when
// `fn` returns false.
template <typename Fn>
bool ForEachGroupOn(const GameObject& at, Fn fn) {
    for (CanvasGroup* g : at.GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        if (!fn(*g) || g->ignoreParentGroups) return false;
    }
    return true;
}

// Visits the enabled groups from `go` upward, stopping after one that ignores its parents or
// when `fn` returns false.
template <typename Fn>
void ForEachGroup(const GameObject& go, Fn fn) {
    for (const Transform* t = &go.transform(); t; t = t->Parent()) {
        const GameObject& at = t->gameObject();
        if (!at.GetComponent<CanvasGroup>()) continue;  // the kept answer: most objects have none
        if (!ForEachGroupOn(at, fn)) return;
    }
}

}  // namespace

bool CanvasGroup::Chain::Take(const GameObject& go, const Chain* parent) {
    up = parent;
    groups.clear();
    stops = !ForEachGroupOn(go, [&](const CanvasGroup& g) {
        groups.push_back(&g);
        return true;
    });
    return !groups.empty();
}

float CanvasGroup::Chain::Alpha(const Chain* chain) {
    float a = 1.f;
    for (; chain; chain = chain->up) {
        for (const CanvasGroup* g : chain->groups) a *= g->alpha;
        if (chain->stops) break;
    }
    return a;
}

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
    float a = 1.f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
