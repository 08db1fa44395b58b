/*
 * Creates the objects that carry the game's managers, mostly one new named object with one
 * component each, and keeps no pointer to them. PlaceCoreManagers works in two tiers: a small base
 * for any scene, then the gameplay managers when gameScene is true. PlaceStash is a separate call
 * that takes the city root, so the caller must have that root first.
 */
#include "content/CorePlacement.h"

#include "app/HelpfullAdsManager.h"
#include "app/QualityManager.h"
#include "combat/AmmoManager.h"
#include "combat/BloodHitEffect.h"
#include "combat/SparksHitEffect.h"
#include "content/people/FactionTables.h"
#include "core/MainThreadExecuter.h"
#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "core/StashManager.h"
#include "core/UnderwaterEffect.h"
#include "content/shell/ShellTemplates.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "hud/InGameLogManager.h"
#include "hud/MetroManager.h"
#include "hud/PointSoundManager.h"
#include "missions/CollectionPickUpsManager.h"
#include "missions/GameManager.h"
#include "missions/ItemsManager.h"
#include "missions/PickUpManager.h"

namespace content {

void PlaceCoreManagers(engine::Scene&, bool gameScene) {
    engine::GameObject::Create("MainThreadExecuter")->AddComponent<MainThreadExecuter>();
    engine::GameObject::Create("QualityManager")->AddComponent<Game::GlobalComponent::Quality::QualityManager>();
    // With gameScene false the call ends here, leaving just the two objects above, so a manager
    // that other scenes also need has to be created before this line.
    if (!gameScene) return;
    engine::GameObject::Create("GameManager")->AddComponent<Game::Managers::GameManager>();
    engine::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
    PlaceFactions();
    // The grid centred on the city, following the main camera.
    engine::GameObject::Create("SectorManager")->AddComponent<SectorManager>();
    engine::GameObject::Create("UnderwaterEffect")->AddComponent<UnderwaterEffect>();
    // No ad network here: offers are never ready, so every request hears "no" at once.
    engine::GameObject::Create("HelpfullAdsManager")
        ->AddComponent<Game::GlobalComponent::HelpfulAds::HelpfullAdsManager>();
    // Unlike its neighbours, the mission hub is instantiated from a template, so its make-up is
    // changed where that template is defined, not here.
    engine::Templates::Instantiate(shell::kMissionHubTemplate);
    engine::GameObject::Create("CollectionPickUpsManager")
        ->AddComponent<Game::GlobalComponent::CollectionPickUpsManager>();
    engine::GameObject::Create("PickUpManager")->AddComponent<Game::PickUps::PickUpManager>();
    engine::GameObject::Create("ItemsManager")->AddComponent<Game::Items::ItemsManager>();
    engine::GameObject::Create("InGameLogManager")->AddComponent<Game::GlobalComponent::InGameLogManager>();
    engine::GameObject::Create("PointSoundManager")->AddComponent<Game::GlobalComponent::PointSoundManager>();
    engine::GameObject::Create("MetroManager")->AddComponent<Game::GlobalComponent::MetroManager>();
    engine::GameObject::Create("AmmoManager")->AddComponent<AmmoManager>();
    engine::GameObject::Create("BloodHitEffect")->AddComponent<Game::Character::Extras::BloodHitEffect>();
    engine::GameObject::Create("SparksHitEffect")->AddComponent<Game::Character::Extras::SparksHitEffect>();
}

void PlaceStash(engine::GameObject* cityRoot) {
    auto* stash = engine::GameObject::Create("StashManager")->AddComponent<StashManager>();
    // Set before UpdateObjects runs; in the other order the update would run while RootCity still
    // held its earlier value.
    stash->RootCity = cityRoot;
    stash->UpdateObjects();
}

}  // namespace content
