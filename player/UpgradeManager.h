#pragma once
// Spends upgrade points on stat levels from the upgrade screen, and switches its tabs.
#include "core/SingletonFound.h"
#include "engine/scene/Object.h"
#include "player/PanelsList.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace Game::Character::Stats {

class UpgradeElement;

class UpgradeManager : public FoundSingleton<UpgradeManager> {
public:
    static constexpr int MaxStatLevel = 5;
    static constexpr const char* kNotEnoughMessage = "Not enught upgrade points or not Enough Level For Stat Uping";
    static constexpr const char* kMaxLevelMessage = "max lvl for this stat";

    struct UpgradePanel {
        std::string name;
        PanelsList type = PanelsList::none;
        engine::Weak<engine::GameObject> OnState;
        engine::Weak<engine::GameObject> OffState;
    };

    std::vector<UpgradePanel> Panels;
    // The player level needed to buy a stat's next level, by the stat's spent level.
    std::vector<int> LevelPerStatLevel;

    // The manager of the scene, found on first use.
    static UpgradeManager* Instance() { return FindInstance(); }

    // Buys the element's stat one level; false when refused.
    bool Upgrade(UpgradeElement& element);
    bool UpgradeStat(UpgradeElement& element) { return Upgrade(element); }
    void SwitchBackground(PanelsList panel);
    bool EnoughLevelForStatUping(const UpgradeElement& element) const;
    // Why the last Upgrade was refused ("" when it bought a level), for the upgrade screen.
    const std::string& LastRefusal() const { return lastRefusal_; }

private:
    std::string lastRefusal_;
};

}  // namespace Game::Character::Stats
