#pragma once
// One row of the upgrade table: a stat's value at each spent level, and the equipment bonus.
#include "player/StatsList.h"

#include <string>
#include <vector>

namespace Game::Character::Stats {

struct StatsMas {
    std::string name;
    StatsList stat = StatsList::none;
    std::vector<float> values = std::vector<float>(6, 0.f);  // at spent level 0 to 5
    int SpentPoints = 0;
    float bonusvalue = 0.f;

    // The table value at the spent level (a stored level outside the table reads its nearest
    // end), plus the bonus.
    float ActualValue() const;
};

}  // namespace Game::Character::Stats
