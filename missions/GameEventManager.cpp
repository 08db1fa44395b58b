#include "missions/GameEventManager.h"

#include "engine/scene/Object.h"
#include "hud/UIGame.h"
#include "missions/CollectionPickUpsManager.h"

namespace Game::GlobalComponent::Qwest {

void GameEventManager::Start() {
    if (Instance() != this) return;
    if (Game::UI::UIGame* hud = Game::UI::UIGame::Instance()) {
        engine::Weak<GameEventManager> self = this;
        auto save = [self] {
            if (GameEventManager* hub = self.Get()) hub->SaveAchievements();
        };
        hud->OnPausePanelOpen.Add(save);
        hud->OnExitInMenu.Add(save);
    }
}

void GameEventManager::RefreshQwestArrow() {}

void GameEventManager::SaveAchievements() {
    if (auto* collections = CollectionPickUpsManager::Instance()) collections->SaveCollections();
}

}  // namespace Game::GlobalComponent::Qwest
