#pragma once
// The player body's upgradable stats: the spent level of every stat (stored under the stat's
// name) and each stat's current value from the upgrade table; also the body's stamina.
#include "player/CharacterStat.h"
#include "player/StatsList.h"
#include "player/UpgradeList.h"

#include <memory>

namespace Game::Character::Stats {

class StatsManager {
public:
    int TimeForFullStaminaRegeneration = 60;
    CharacterStat stamina{"Stamina", 100.f};
    std::shared_ptr<UpgradeList> upgradeValues;

    StatsManager() = default;
    StatsManager(const StatsManager&) = delete;
    StatsManager& operator=(const StatsManager&) = delete;
    ~StatsManager();

    // The record of the body initialised last; none when that body is gone.
    static StatsManager* Instance() { return instance_; }
    // The stored spent level of a stat (0 when none).
    static int GetStat(StatsList stat);
    // Stores a spent level, then refreshes the current record.
    static void SaveStat(StatsList stat, int value);
    // The table every player body starts from, set by the game's content.
    static std::shared_ptr<UpgradeList>& DefaultUpgradeValues();

    void Init();
    // The stat's value at its spent level plus bonus; 0 when the table has no row for it.
    float GetPlayerStat(StatsList stat) const;
    void UpdateStats(bool resetCurrent);
    void UpdateSpentPoints();

private:
    static inline StatsManager* instance_ = nullptr;
};

}  // namespace Game::Character::Stats
