#pragma once
// The picture and shown name of a stat, and the list of them.
#include "core/BaseListScriptable.h"
#include "engine/ui/Sprite.h"
#include "player/StatsList.h"

#include <memory>
#include <string>

namespace Game::Character::Stats {

struct StatIcon {
    std::shared_ptr<const engine::Sprite> icon;
    StatsList statType = static_cast<StatsList>(0);
    std::string statShowName;

    const std::shared_ptr<const engine::Sprite>& Icon() const { return icon; }
    StatsList StatType() const { return statType; }
    const std::string& ShowedName() const { return statShowName; }
};

class StatIconList : public BaseListScriptable<StatIcon> {
public:
    // The first record of the stat, or an empty record.
    StatIcon GetDefinition(StatsList typeStat) const {
        if (m_Details)
            for (const StatIcon& i : *m_Details)
                if (i.statType == typeStat) return i;
        return {};
    }
};

}  // namespace Game::Character::Stats
