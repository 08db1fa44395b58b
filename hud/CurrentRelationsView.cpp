/*
 * Polls the player's standing with the observed faction while enabled and writes it to two
 * sliders. Awake sets their range to match the mode, and Stars converts the standing to that
 * range.
 */
#include "hud/CurrentRelationsView.h"

#include "combat/FactionsManager.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace Game::UI {

void CurrentRelationsView::Awake() {
    // Inverted, a standing of -10 becomes 5 stars, hence 0 to 5; otherwise the raw standing is
    // shown.
    const float min = m_ClampInverted ? 0.f : -10.f;
    const float max = m_ClampInverted ? 5.f : 10.f;
    for (const auto* w : {&RelationSlider, &RelationSubSlider})
        if (engine::Slider* s = w->Get()) {
            s->SetMinValue(min);
            s->SetMaxValue(max);
        }
}

void CurrentRelationsView::OnEnable() {
    UpdateValues();
    Invoke("UpdateValues", RefreshPeriod, [this] { UpdateValues(); }, RefreshPeriod);
}

void CurrentRelationsView::OnDisable() {
    CancelInvoke("UpdateValues");
}

float CurrentRelationsView::Stars(float standing, bool clampInverted) {
    // Only a hostile (negative) standing is wanted.
    return clampInverted ? std::max(0.f, -standing) * 0.5f : standing;
}

void CurrentRelationsView::UpdateValues() {
    // Without a factions manager the standing counts as neutral, 0.
    auto* factions = Game::Factions::FactionsManager::TryInstance();
    const float standing = factions ? factions->GetPlayerRelationsValue(m_ObservedFaction) : 0.f;
    const float shown = Stars(standing, m_ClampInverted);
    // A standing of -7 gives 3.5: this slider shows 3.5 and the main one is floored to 3.
    if (engine::Slider* sub = RelationSubSlider.Get()) sub->SetValueWithoutNotify(shown);
    if (engine::Slider* main = RelationSlider.Get())
        main->SetValueWithoutNotify(m_ClampInverted ? std::floor(shown) : shown);
}

}  // namespace Game::UI
