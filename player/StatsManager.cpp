/*
 * Joins stored upgrade levels with the upgrade table to give stat values. Init makes a record the
 * current one, takes the default table if it has none, loads the levels into the rows and then
 * sets up stamina. Records using the default table share its rows.
 */
#include "player/StatsManager.h"

#include "core/BaseProfile.h"

#include <string>

namespace Game::Character::Stats {

StatsManager::~StatsManager() {
    if (instance_ == this) instance_ = nullptr;
}

std::shared_ptr<UpgradeList>& StatsManager::DefaultUpgradeValues() {
    static std::shared_ptr<UpgradeList> table;
    return table;
}

int StatsManager::GetStat(StatsList stat) {
    return core::BaseProfile::ResolveValue<int32_t>(std::string(EnumName(stat)), 0);
}

void StatsManager::SaveStat(StatsList stat, int value) {
    core::BaseProfile::StoreValue<int32_t>(value, std::string(EnumName(stat)));
    // Init also refills stamina, so saving any stat's level leaves it full.
    if (instance_) instance_->Init();
}

void StatsManager::Init() {
    // The body initialised last is the one every reader means; after a scene reload or a model
    // switch an older record must not receive the upgrades.
    instance_ = this;
    if (!upgradeValues) upgradeValues = DefaultUpgradeValues();
    // Has to come before UpdateStats, whose values depend on the levels loaded here.
    UpdateSpentPoints();
    UpdateStats(true);
}

float StatsManager::GetPlayerStat(StatsList stat) const {
    const StatsMas* row = upgradeValues ? upgradeValues->GetStatMas(stat) : nullptr;
    return row ? row->ActualValue() : 0.f;
}

void StatsManager::UpdateStats(bool resetCurrent) {
    const float s = GetPlayerStat(StatsList::Stamina);
    stamina.Setup(resetCurrent ? s : stamina.Current, s);
    // A stamina of 120 over 60 seconds regenerates 2 per second; a time of zero turns regeneration
    // off.
    stamina.RegenPerSecond = TimeForFullStaminaRegeneration > 0 ? s / float(TimeForFullStaminaRegeneration) : 0.f;
}

void StatsManager::UpdateSpentPoints() {
    if (!upgradeValues || !upgradeValues->m_Details) return;
    for (auto& row : *upgradeValues->m_Details) row.SpentPoints = GetStat(row.stat);
}

}  // namespace Game::Character::Stats
