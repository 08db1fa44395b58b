#pragma once
// The mission hub of the game scene: it holds the event sink through which gameplay reports to
// the active quests' current tasks and then to the achievements not yet done. Instance: the
// registered hub, else the first found in the scene; none without a hub.
#include "missions/SceneRegistered.h"
#include "missions/IEvent.h"

#include <memory>
#include <vector>

class Achievement;

namespace Game::GlobalComponent::Qwest {

class Qwest;

class GameEventManager : public Game::GlobalComponent::SceneRegistered<GameEventManager> {
public:
    // The sink: each event goes to the current tasks of the active quests (they join the hub with
    // the quests), then to every achievement not yet done, each walking a snapshot of its list.
    class GameEvent : public IEvent {
    public:
        explicit GameEvent(GameEventManager* hub = nullptr) : hub_(hub) {}
        void PlayerDeadEvent(SuicideAchievmentDethType i) override;
        void NpcKilledEvent(const engine::Vec3& position, Game::Factions::Faction npcFaction,
                            Game::Character::HitEntity* victim, Game::Character::HitEntity* killer) override;
        void PickedQwestItemEvent(const engine::Vec3& position, QwestPickupType pickupType,
                                  BaseTask* relatedTask) override;
        void PointReachedEvent(const engine::Vec3& position, BaseTask* task) override;
        void PointReachedByVehicleEvent(const engine::Vec3& position, BaseTask* task,
                                        Game::Vehicle::DrivableVehicle* vehicle) override;
        void GetIntoVehicleEvent(Game::Vehicle::DrivableVehicle* vehicle) override;
        void GetOutVehicleEvent(Game::Vehicle::DrivableVehicle* vehicle) override;
        void PickUpCollectionEvent(const std::string& CollectionName) override;
        void GetLevelEvent(int level) override;
        void GetShopEvent() override;
        void VehicleDrawingEvent(Game::Vehicle::DrivableVehicle* vehicle) override;
        // Quests only.
        void BuyItemEvent(Game::Items::GameItem*) override {}

    private:
        template <typename F>
        void ByByPass(F&& action);
        GameEventManager* hub_;
    };

    GameEventManager() : Event(std::make_unique<GameEvent>(this)) {}

    std::unique_ptr<IEvent> Event;
    // The achievement records are written fresh at load, which resets them.
    bool AchievmentsReset = false;
    // Set while a massacre task runs; vehicle interaction is refused meanwhile.
    bool MassacreTaskActive = false;
    // The quest tracked on the map and by the screen arrow, or none.
    Qwest* MarkedQwest = nullptr;

    // Loads every achievement under the hub's object; those not done hear the events.
    void Awake() override;
    // The achievements and collectibles are stored when the pause panel opens and when the player
    // leaves for the menu.
    void Start() override;
    void OnApplicationPause(bool paused) override {
        if (paused) SaveAchievements();
    }
    void OnApplicationQuit() override { SaveAchievements(); }

    bool TaskSelectionAvailable() const { return !MassacreTaskActive; }
    // Points the screen's static mark at the tracked quest's target; nothing while the scene
    // has no screen marks.
    void RefreshQwestArrow();
    // Stores the achievement records and the collectibles' taken flags.
    void SaveAchievements();
    void LoadAchievements();
    void RemoveActiveAchievement(Achievement* achievement);
    const std::vector<engine::Weak<Achievement>>& ActiveAchievements() const { return activeAchievements_; }
    // Every achievement under the hub, done or not.
    const std::vector<engine::Weak<Achievement>>& AllAchievements() const { return allAchievements_; }

private:
    std::vector<engine::Weak<Achievement>> allAchievements_;
    std::vector<engine::Weak<Achievement>> activeAchievements_;
};

}  // namespace Game::GlobalComponent::Qwest
