#include "player/UpgradeManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "missions/GameManager.h"
#include "player/Player.h"
#include "player/PlayerInfoManager.h"
#include "player/StatsManager.h"
#include "player/UpgradeElement.h"

#include <algorithm>

namespace Game::Character::Stats {

bool UpgradeManager::EnoughLevelForStatUping(const UpgradeElement& element) const {
    if (LevelPerStatLevel.empty()) return true;
    const int level = PlayerInfoManager::Level();
    if (level >= LevelPerStatLevel.back()) return true;
    // A stat at its top level (or a short list) reads the last entry instead of past the end.
    const int last = static_cast<int>(LevelPerStatLevel.size()) - 1;
    const int spent = std::clamp(StatsManager::GetStat(element.stat), 0, last);
    return level >= LevelPerStatLevel[static_cast<size_t>(spent)];
}

bool UpgradeManager::Upgrade(UpgradeElement& element) {
    const bool debug = Game::Managers::GameManager::ShowDebugs;
    if (PlayerInfoManager::UpgradePoints() <= 0 || !EnoughLevelForStatUping(element)) {
        lastRefusal_ = kNotEnoughMessage;
        if (debug) engine::Log::Info("{}", lastRefusal_);
        return false;
    }
    const int a = StatsManager::GetStat(element.stat);
    if (a >= MaxStatLevel) {
        lastRefusal_ = kMaxLevelMessage;
        if (debug) engine::Log::Info("{}", lastRefusal_);
        return false;
    }
    lastRefusal_.clear();
    // The point is spent (and written) before the level is stored: an exit in between never
    // gives a level for nothing.
    PlayerInfoManager::Instance()->ChangeInfoValue(PlayerInfoType::UpgradePoints, -1, false);
    StatsManager::SaveStat(element.stat, a + 1);
    element.ShowLevel(a + 1);
    // The body takes its new maxima at once, health and stamina refilled.
    if (Player* body = Player::Current()) body->UpdateStats(true);
    return true;
}

void UpgradeManager::SwitchBackground(PanelsList panel) {
    for (auto& p : Panels) {
        const bool on = p.type == panel;
        if (auto* go = p.OnState.Get()) go->SetActive(on);
        if (auto* go = p.OffState.Get()) go->SetActive(!on);
    }
}

}  // namespace Game::Character::Stats
