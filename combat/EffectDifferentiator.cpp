#include "combat/EffectDifferentiator.h"

#include "combat/FlankHit.h"
#include "combat/RagdollPartingEffect.h"
#include "player/HitEntity.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

#include <array>

namespace Game::Weapons {

using Character::DamageType;

namespace {
std::array<int, 5>& Counts() {
    static std::array<int, 5> counts{};
    return counts;
}
}  // namespace

RagdollType EffectDifferentiator::TypeFor(DamageType damageType) {
    switch (damageType) {
        case DamageType::Net: return RagdollType::Net;
        case DamageType::Ballon: return RagdollType::ballon;
        case DamageType::Bubble: return RagdollType::Bubble;
        case DamageType::Flank: return RagdollType::Flank;
        default: return RagdollType::Fire;
    }
}

int EffectDifferentiator::Shown(RagdollType t) { return Counts()[static_cast<size_t>(t)]; }
void EffectDifferentiator::ResetCounts() { Counts() = {}; }

void EffectDifferentiator::ShowOnly(int index) {
    for (size_t i = 0; i < effects.size(); ++i)
        if (engine::GameObject* e = effects[i].Get()) e->SetActive(static_cast<int>(i) == index);
}

void EffectDifferentiator::OnEnable() {
    // A takedown leaves no mark; the others show their own effect.
    ShowOnly(type == RagdollType::Flank ? -1 : static_cast<int>(type));
    // During a takedown the stage plays the body: the ragdoll's own model stays hidden (and shows
    // again on its next use).
    const FlankHit* flank = FlankHit::Instance();
    const bool hidden = flank && flank->flankAttack;
    for (engine::Renderer* r : gameObject().GetComponentsInChildren<engine::Renderer>(true)) {
        bool isEffect = false;
        for (const auto& e : effects)
            if (e && r->transform().IsChildOf(e->transform())) isEffect = true;
        if (!isEffect) r->SetEnabled(!hidden);
    }
}

void EffectDifferentiator::Spawned() {
    isActualSpawm = true;
    ++Counts()[static_cast<size_t>(type)];
}

void EffectDifferentiator::OnDisable() {
    if (!isActualSpawm) return;
    ShowOnly(-1);
    if (effects.size() > 2)
        if (engine::GameObject* e = effects[2].Get()) e->transform().SetLocalPosition(BallonStartPos);
    if (effects.size() > 3)
        if (engine::GameObject* e = effects[3].Get()) e->transform().SetLocalPosition(BubbleStartPos);
    // A ragdoll destroyed with its scene leaves nothing behind.
    if ((type == RagdollType::ballon || type == RagdollType::Bubble) && !DisableEffects.empty() && !DestroyPending())
        if (engine::GameObject* parting = DisableEffects.front().Get()) {
            // Still playing from this ragdoll's last use: it parts again from here.
            if (auto* shown = parting->GetComponent<RagdollPartingEffect>()) shown->GoHome();
            parting->transform().SetParent(nullptr, true);
            parting->SetActive(true);
        }
    isActualSpawm = false;
}

}  // namespace Game::Weapons
