#pragma once
// The achievement lists. In the game: one pooled row per achievement of the mission hub while
// the panel is open. In the menu, without a running game: one row per achievement of the hub's
// template, with the progress the profile has stored for it.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "hud/AchievementPanelItem.h"

#include <vector>

class Achievement;

namespace Game::GameAchievements {

class AchievmentPanel : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> itemPrefab;
    engine::Weak<engine::GameObject> achievHolder;

    void OnEnable() override;
    void OnDisable() override;
    int ItemCount() const { return static_cast<int>(items_.size()); }

private:
    std::vector<engine::Weak<engine::GameObject>> items_;
};

class AchievmentsViewController : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> itemPrefab;
    engine::Weak<engine::GameObject> achievHolder;
    // The mission hub's template; no rows without one.
    engine::Weak<engine::GameObject> MissionHubTemplate;

    void OnEnable() override;
    // What the row shows: the achievement's own texts, and its stored record when there is one.
    static AchievmentInfo GenerateInfo(const Achievement& achievement);
};

}  // namespace Game::GameAchievements
