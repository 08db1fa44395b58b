/*
 * Claims the current player's stamina display slot by polling each frame, then passes values on to
 * whichever widgets are set.
 */
#include "content/CurrentStaminaDisplay.h"

#include "player/StatBar.h"
#include "player/StatText.h"
#include "player/StatsManager.h"

namespace content {

void CurrentStaminaDisplay::Update() {
    auto* stats = Game::Character::Stats::StatsManager::Instance();
    // Already bound means nothing to do, so Setup runs once per takeover, not every frame.
    if (!stats || stats->stamina.StatDisplay.Get() == this) return;
    stats->stamina.StatDisplay = this;
    Setup(stats->stamina.Max, stats->stamina.Current);
}

void CurrentStaminaDisplay::UpdateDisplayValue() {
    if (auto* b = bar.Get()) b->Setup(max, current);
    if (auto* t = text.Get()) t->Setup(max, current);
}

void CurrentStaminaDisplay::OnChanged(float amount) {
    if (auto* b = bar.Get()) b->OnChanged(amount);
}

}  // namespace content
