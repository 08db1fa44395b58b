#pragma once
// The upgrade screen: one row per stat with its buy button, the unspent points, and the reason
// the last purchase was refused.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "player/StatsList.h"

#include <vector>

namespace engine {
class Text;
}

namespace Game::Character::Stats {
class UpgradeElement;
}

namespace content {

class UpgradeScreen : public engine::Behaviour {
public:
    struct Row {
        engine::Weak<Game::Character::Stats::UpgradeElement> element;
        engine::Weak<engine::Text> value;
    };
    std::vector<Row> rows;
    engine::Weak<engine::Text> points;
    engine::Weak<engine::Text> message;

    void Start() override;
    void OnEnable() override { Refresh(); }

    // The buy button of a row.
    void Press(Game::Character::Stats::UpgradeElement& element);
    void Refresh();

    // The stat's value at its bought level, from the current body when there is one.
    static float StatValue(Game::Character::Stats::StatsList stat);
};

}  // namespace content
