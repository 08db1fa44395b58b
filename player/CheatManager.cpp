/*
 * Applies each cheat directly to the live player, the level manager or the player's info store,
 * using the amounts set on the component. The cheats are independent of each other and need no
 * order; those that need a player, a level manager or a map marker do nothing when it is absent.
 */
#include "player/CheatManager.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/Layers.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "hud/MiniMap.h"
#include "missions/GameEventManager.h"
#include "missions/GameManager.h"
#include "player/LevelManager.h"
#include "player/Player.h"
#include "player/PlayerInfoManager.h"
#include "player/PlayerInteractionsManager.h"

namespace Game::Character::Cheats {

bool CheatManager::PanelAllowed() {
#ifdef HEROCITY_DEV_BUILD
    return true;
#else
    return false;
#endif
}

void CheatManager::Awake() {
    if (auto* panel = cheatPanel.Get()) panel->SetActive(PanelAllowed());
}

void CheatManager::AddExperience() {
    if (auto* levels = Stats::LevelManager::TryInstance()) levels->AddExperience(expForAdd, false);
}

void CheatManager::AddHealth() {
    // Passing the amount as both current and max raises the health limit too, so the player ends
    // up full at the new maximum.
    if (Player* p = Player::Current()) p->Health.Setup(static_cast<float>(healthForAdd), static_cast<float>(healthForAdd));
}

void CheatManager::ResetStamina() {
    if (Player* p = Player::Current()) p->stats.stamina.Setup();
}

void CheatManager::AddMoney() {
    PlayerInfoManager::Instance()->ChangeInfoValue(PlayerInfoType::Money, moneyForAdd, false);
    // The balance is read back after the change, so the stored number is the resulting total and
    // not the amount added.
    engine::Prefs::SetInt("Money", PlayerInfoManager::Money());
}

void CheatManager::AddGems() { PlayerInfoManager::Instance()->ChangeInfoValue(PlayerInfoType::Gems, GemsForAdd, false); }

void CheatManager::CompleteTask() {
    auto* hub = Game::GlobalComponent::Qwest::GameEventManager::Instance();
    // Without a marked quest there is no task to finish.
    if ((!hub || !hub->MarkedQwest) && Game::Managers::GameManager::ShowDebugs) engine::Log::Info("no marked qwest");
}

void CheatManager::Teleport() {
    auto* map = Game::MiniMap::MiniMap::Instance();
    engine::GameObject* mark = map ? map->UserMark.Get() : nullptr;
    Player* p = Player::Current();
    if (!mark || !p) return;
    engine::RaycastHit hit;
    // The ray starts 1000 units above the marker and points straight down, so it lands on the
    // highest matching surface below that point, such as a roof before the street.
    const engine::Vec3 from = mark->transform().Position() + engine::Vec3{0.f, 1000.f, 0.f};
    // The city's ground only: the map's own plane lies under the marker too.
    namespace L = engine::PhysicsLayer;
    using engine::Layers;
    const uint32_t ground = Layers::Bit(L::Default) | Layers::Bit(L::Terrain) | Layers::Bit(L::SimpleStaticObject) |
                            Layers::Bit(L::ComplexStaticObject);
    // With no ground under the marker the player stays where they are.
    if (!engine::Physics::Raycast(from, engine::Vec3{0.f, -1.f, 0.f}, &hit, engine::Physics::kInfinity, ground)) return;
    auto* access = PlayerInteractionsManager::Instance();
    // A player in a vehicle is not moved, since only the body would be placed.
    if (access && access->inVehicle()) return;
    p->PlaceAt(hit.point, p->transform().Rotation());
}

}  // namespace Game::Character::Cheats
