/*
 * Finds a stat's row by a linear search and works out its value from the spent points plus the
 * bonus.
 */
#include "player/UpgradeList.h"

#include <algorithm>

namespace Game::Character::Stats {

float StatsMas::ActualValue() const {
    if (values.empty()) return bonusvalue;
    // Needs the empty check above: last would be -1, below clamp's lower bound of 0. With three
    // values, 5 spent points read index 2.
    const int last = static_cast<int>(values.size()) - 1;
    return values[static_cast<size_t>(std::clamp(SpentPoints, 0, last))] + bonusvalue;
}

StatsMas* UpgradeList::GetStatMas(StatsList typeStat) {
    return const_cast<StatsMas*>(static_cast<const UpgradeList*>(this)->GetStatMas(typeStat));
}

const StatsMas* UpgradeList::GetStatMas(StatsList typeStat) const {
    if (!m_Details) return nullptr;
    for (const auto& row : *m_Details)
        if (row.stat == typeStat) return &row;
    return nullptr;
}

void UpgradeList::ResetBonusValues() {
    if (!m_Details) return;
    for (auto& row : *m_Details) row.bonusvalue = 0.f;
}

}  // namespace Game::Character::Stats
