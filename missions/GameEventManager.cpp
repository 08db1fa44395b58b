/*
 * Passes game events on to the achievements that are still open, and loads and saves the progress
 * of all of them. Awake gathers the achievements below this object, prepares their records and
 * fills the active list; each GameEvent method then hands its arguments to that list through
 * ByByPass. A completed achievement removes itself from the active list but stays in the full one,
 * so it is still saved. Start ties saving to the HUD's pause and exit events.
 */
#include "missions/GameEventManager.h"

#include "engine/scene/Object.h"
#include "hud/UIGame.h"
#include "missions/Achievement.h"
#include "missions/CollectionPickUpsManager.h"

#include <algorithm>

namespace Game::GlobalComponent::Qwest {

// Loops over a copy because an action may complete its achievement, which erases it from
// activeAchievements_ during the loop. The weak references let an achievement destroyed by an
// earlier action be skipped.
template <typename F>
void GameEventManager::GameEvent::ByByPass(F&& action) {
    if (!hub_) return;
    const std::vector<engine::Weak<Achievement>> snapshot = hub_->activeAchievements_;
    for (const auto& w : snapshot)
        if (Achievement* a = w.Get()) action(*a);
}

void GameEventManager::GameEvent::PlayerDeadEvent(SuicideAchievmentDethType i) {
    ByByPass([&](Achievement& a) { a.PlayerDeadEvent(i); });
}
void GameEventManager::GameEvent::NpcKilledEvent(const engine::Vec3& position,
                                                 Game::Factions::Faction npcFaction,
                                                 Game::Character::HitEntity* victim,
                                                 Game::Character::HitEntity* killer) {
    ByByPass([&](Achievement& a) { a.NpcKilledEvent(position, npcFaction, victim, killer); });
}
void GameEventManager::GameEvent::PickedQwestItemEvent(const engine::Vec3& position,
                                                       QwestPickupType pickupType, BaseTask* relatedTask) {
    ByByPass([&](Achievement& a) { a.PickedQwestItemEvent(position, pickupType, relatedTask); });
}
void GameEventManager::GameEvent::PointReachedEvent(const engine::Vec3& position, BaseTask* task) {
    ByByPass([&](Achievement& a) { a.PointReachedEvent(position, task); });
}
void GameEventManager::GameEvent::PointReachedByVehicleEvent(const engine::Vec3& position, BaseTask* task,
                                                             Game::Vehicle::DrivableVehicle* vehicle) {
    ByByPass([&](Achievement& a) { a.PointReachedByVehicleEvent(position, task, vehicle); });
}
void GameEventManager::GameEvent::GetIntoVehicleEvent(Game::Vehicle::DrivableVehicle* vehicle) {
    ByByPass([&](Achievement& a) { a.GetIntoVehicleEvent(vehicle); });
}
void GameEventManager::GameEvent::GetOutVehicleEvent(Game::Vehicle::DrivableVehicle* vehicle) {
    ByByPass([&](Achievement& a) { a.GetOutVehicleEvent(vehicle); });
}
// The collection manager raises this from a set's reward action, once the set's count reaches its
// total.
void GameEventManager::GameEvent::PickUpCollectionEvent(const std::string& CollectionName) {
    ByByPass([&](Achievement& a) { a.PickUpCollectionEvent(CollectionName); });
}
void GameEventManager::GameEvent::GetLevelEvent(int level) {
    ByByPass([&](Achievement& a) { a.GetLevelEvent(level); });
}
void GameEventManager::GameEvent::GetShopEvent() {
    ByByPass([&](Achievement& a) { a.GetShopEvent(); });
}
void GameEventManager::GameEvent::VehicleDrawingEvent(Game::Vehicle::DrivableVehicle* vehicle) {
    ByByPass([&](Achievement& a) { a.VehicleDrawingEvent(vehicle); });
}

void GameEventManager::Awake() {
    SceneRegistered<GameEventManager>::Awake();
    // Only the registered instance gathers achievements, so a second hub does not load or save the
    // same records.
    if (Instance() != this) return;
    for (Achievement* a : gameObject().GetComponentsInChildren<Achievement>()) {
        // Init comes before loading, because LoadAchiev stores the current record when the profile
        // has none; it must already hold the right target.
        a->Init();
        allAchievements_.emplace_back(a);
    }
    // Writes the fresh records over the stored ones, so the load that follows reads cleared
    // progress.
    if (AchievmentsReset) SaveAchievements();
    LoadAchievements();
    // Filtered after loading, since isDone is known only then; achievements finished in an earlier
    // run receive no events.
    for (const auto& w : allAchievements_)
        if (Achievement* a = w.Get(); a && !a->achiveParams.isDone) activeAchievements_.push_back(w);
}

void GameEventManager::LoadAchievements() {
    for (const auto& w : allAchievements_)
        if (Achievement* a = w.Get()) a->LoadAchiev();
}

void GameEventManager::RemoveActiveAchievement(Achievement* achievement) {
    // Compares raw pointers and changes only the active list.
    std::erase_if(activeAchievements_, [achievement](const auto& w) { return w.Raw() == achievement; });
}

void GameEventManager::Start() {
    if (Instance() != this) return;
    if (Game::UI::UIGame* hud = Game::UI::UIGame::Instance()) {
        // The HUD keeps these callbacks, so they hold a weak reference and do nothing once the hub
        // is gone.
        engine::Weak<GameEventManager> self = this;
        auto save = [self] {
            if (GameEventManager* hub = self.Get()) hub->SaveAchievements();
        };
        hud->OnPausePanelOpen.Add(save);
        hud->OnExitInMenu.Add(save);
    }
}

void GameEventManager::RefreshQwestArrow() {}

// Stores finished and open achievements alike, together with the collectibles' taken flags.
void GameEventManager::SaveAchievements() {
    for (const auto& w : allAchievements_)
        if (Achievement* a = w.Get()) a->SaveAchiev();
    if (auto* collections = CollectionPickUpsManager::Instance()) collections->SaveCollections();
}

}  // namespace Game::GlobalComponent::Qwest
