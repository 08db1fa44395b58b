/*
 * Keeps the experience threshold while PlayerInfoManager holds the experience, level and upgrade
 * points. Awake derives the threshold from the stored level, and AddExperience recomputes it after
 * each level-up. LevelUp raises the stored numbers before it notifies listeners, so they can read
 * the new level.
 */
#include "player/LevelManager.h"

#include "engine/core/Log.h"
#include "missions/GameManager.h"
#include "player/PlayerInfoManager.h"
#include "missions/GameEventManager.h"

#include <cmath>

namespace Game::Character::Stats {

void LevelManager::Awake() {
    RegisteredSingleton<LevelManager>::Awake();
    if (!IsRegisteredInstance()) return;
    ExpForNextLevel = CalculateExpForLvl(PlayerInfoManager::Level(), ExpForFirstLevel);
}

int LevelManager::CalculateExpForLvl(int lvl, int exp) const {
    // Single precision with truncation at every level, as the stored curve was made.
    float e = static_cast<float>(exp);
    // From 1000 at 10 %, level 0 gives 1000, level 2 gives 1210 and level 4 gives 1464, the
    // fraction of 1464.1 being cut.
    for (int i = 0; i < lvl; ++i) {
        const float grow = PercenOfExpForNextLevel * e;
        const float sum = e + grow;
        e = std::trunc(sum);
    }
    return static_cast<int>(e);
}

void LevelManager::AddExperience(int exp, bool useVIPmult) {
    auto* info = PlayerInfoManager::Instance();
    if (!info) return;
    int amount = exp;
    bool vip = useVIPmult;
    for (;;) {
        info->ChangeInfoValue(PlayerInfoType::Experience, amount, vip);
        const int experience = info->GetInfoValue(PlayerInfoType::Experience);
        if (experience < ExpForNextLevel) return;
        LevelUp();
        // The surplus is taken before the threshold is replaced, then added to an emptied counter.
        // With thresholds 1000 and 1100, a total of 2200 leaves 1200 and then 100.
        amount = experience - ExpForNextLevel;
        vip = false;  // the bonus applied once, to the whole gain
        ExpForNextLevel = CalculateExpForLvl(info->GetInfoValue(PlayerInfoType::LvL), ExpForFirstLevel);
        info->SetInfoValue(PlayerInfoType::Experience, 0);
    }
}

void LevelManager::LevelUp() {
    auto* info = PlayerInfoManager::Instance();
    info->ChangeInfoValue(PlayerInfoType::UpgradePoints, 1, false);
    info->ChangeInfoValue(PlayerInfoType::LvL, 1, false);
    const int level = info->GetInfoValue(PlayerInfoType::LvL);
    using Game::GlobalComponent::Qwest::GameEventManager;
    if (GameEventManager* hub = GameEventManager::Instance()) hub->Event->GetLevelEvent(level);
    OnLevelUpAction();
    if (Game::Managers::GameManager::ShowDebugs) engine::Log::Info("new lvl: {}", level);
}

}  // namespace Game::Character::Stats
