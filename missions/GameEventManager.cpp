#include "missions/GameEventManager.h"

#include "engine/scene/Object.h"
#include "missions/CollectionPickUpsManager.h"

namespace Game::GlobalComponent::Qwest {

void GameEventManager::RefreshQwestArrow() {}

void GameEventManager::SaveAchievements() {
    if (auto* collections = CollectionPickUpsManager::Instance()) collections->SaveCollections();
}

}  // namespace Game::GlobalComponent::Qwest
