#pragma once
// The upgrade table: one row per stat.
#include "core/BaseListScriptable.h"
#include "player/StatsMas.h"

namespace Game::Character::Stats {

class UpgradeList : public BaseListScriptable<StatsMas> {
public:
    // The first row of that stat, or none.
    StatsMas* GetStatMas(StatsList typeStat);
    const StatsMas* GetStatMas(StatsList typeStat) const;
    // Before equipment bonuses are summed again.
    void ResetBonusValues();
};

}  // namespace Game::Character::Stats
