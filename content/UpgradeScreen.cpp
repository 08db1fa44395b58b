/*
 * Keeps the upgrade screen's texts in step with the player's points and stats. Start subscribes to
 * changes of the upgrade points, Press applies one upgrade, and both lead to Refresh, which
 * rewrites the texts from current values.
 */
#include "content/UpgradeScreen.h"

#include "engine/ui/Text.h"
#include "player/PlayerInfoManager.h"
#include "player/StatsManager.h"
#include "player/UpgradeElement.h"
#include "player/UpgradeManager.h"

#include <fmt/format.h>

namespace content {

using Game::Character::PlayerInfoManager;
using namespace Game::Character::Stats;

void UpgradeScreen::Start() {
    if (auto* info = PlayerInfoManager::Instance()) {
        // The subscription is not removed here, so it holds a weak handle and does nothing once
        // the screen is gone.
        engine::Weak<UpgradeScreen> self(this);
        info->AddOnValueChangedEvent(Game::Character::PlayerInfoType::UpgradePoints, [self](int) {
            if (UpgradeScreen* s = self.Get()) s->Refresh();
        });
    }
    Refresh();
}

void UpgradeScreen::Press(UpgradeElement& element) {
    element.Upgrade();
    // Read after Upgrade, so that the message reflects this press.
    if (engine::Text* text = message.Get())
        if (UpgradeManager* manager = UpgradeManager::Instance()) text->text = manager->LastRefusal();
    Refresh();
}

void UpgradeScreen::Refresh() {
    if (!PlayerInfoManager::Instance()) return;
    if (engine::Text* text = points.Get())
        text->text = fmt::format("Upgrade points: {}", PlayerInfoManager::UpgradePoints());
    for (const Row& row : rows)
        if (UpgradeElement* element = row.element.Get())
            if (engine::Text* text = row.value.Get())
                text->text = fmt::format("{:g}", StatValue(element->stat));
}

float UpgradeScreen::StatValue(StatsList stat) {
    if (const StatsManager* stats = StatsManager::Instance()) return stats->GetPlayerStat(stat);
    // No body yet: the table every body starts from, at the stored level.
    const auto& table = StatsManager::DefaultUpgradeValues();
    const StatsMas* found = table ? table->GetStatMas(stat) : nullptr;
    if (!found) return 0.f;
    // Works on a copy, because the table is shared and writing the spent points into it would
    // change the defaults.
    StatsMas row = *found;
    row.SpentPoints = StatsManager::GetStat(stat);
    return row.ActualValue();
}

}  // namespace content
