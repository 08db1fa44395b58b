#include "content/CorePlacement.h"

#include "app/HelpfullAdsManager.h"
#include "combat/FactionsManager.h"
#include "core/MainThreadExecuter.h"
#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "core/UnderwaterEffect.h"
#include "engine/scene/GameObject.h"
#include "missions/GameManager.h"

namespace content {

void PlaceCoreManagers(engine::Scene&, bool gameScene) {
    engine::GameObject::Create("MainThreadExecuter")->AddComponent<MainThreadExecuter>();
    if (!gameScene) return;
    engine::GameObject::Create("GameManager")->AddComponent<Game::Managers::GameManager>();
    engine::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
    engine::GameObject::Create("FactionsManager")->AddComponent<Game::Factions::FactionsManager>();
    // The grid centred on the city, following the main camera.
    engine::GameObject::Create("SectorManager")->AddComponent<SectorManager>();
    engine::GameObject::Create("UnderwaterEffect")->AddComponent<UnderwaterEffect>();
    // No ad network here: offers are never ready, so every request hears "no" at once.
    engine::GameObject::Create("HelpfullAdsManager")
        ->AddComponent<Game::GlobalComponent::HelpfulAds::HelpfullAdsManager>();
}

}  // namespace content
