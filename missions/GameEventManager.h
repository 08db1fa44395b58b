#pragma once
// The mission hub of the game scene: it holds the event sink through which gameplay reports to
// the active quests' current tasks and then to the achievements not yet done. Instance: the
// registered hub, else the first found in the scene; none without a hub.
#include "missions/SceneRegistered.h"
#include "missions/IEvent.h"

#include <memory>

namespace Game::GlobalComponent::Qwest {

class Qwest;

class GameEventManager : public Game::GlobalComponent::SceneRegistered<GameEventManager> {
public:
    // The sink: each event goes to the quests first, then to the achievements. Quests and
    // achievements join the hub with their own subsystem; until then nothing hears the events.
    class GameEvent : public IEvent {
    public:
        void PlayerDeadEvent(SuicideAchievment::DethType) override {}
        void NpcKilledEvent(const engine::Vec3&, Game::Factions::Faction, Game::Character::HitEntity*,
                            Game::Character::HitEntity*) override {}
        void PickedQwestItemEvent(const engine::Vec3&, QwestPickupType, BaseTask*) override {}
        void PointReachedEvent(const engine::Vec3&, BaseTask*) override {}
        void PointReachedByVehicleEvent(const engine::Vec3&, BaseTask*,
                                        Game::Vehicle::DrivableVehicle*) override {}
        void GetIntoVehicleEvent(Game::Vehicle::DrivableVehicle*) override {}
        void GetOutVehicleEvent(Game::Vehicle::DrivableVehicle*) override {}
        void PickUpCollectionEvent(const std::string&) override {}
        void GetLevelEvent(int) override {}
        void GetShopEvent() override {}
        void VehicleDrawingEvent(Game::Vehicle::DrivableVehicle*) override {}
        void BuyItemEvent(Game::Items::GameItem*) override {}
    };

    std::unique_ptr<IEvent> Event = std::make_unique<GameEvent>();
    // Set while a massacre task runs; vehicle interaction is refused meanwhile.
    bool MassacreTaskActive = false;
    // The quest tracked on the map and by the screen arrow, or none.
    Qwest* MarkedQwest = nullptr;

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
};

}  // namespace Game::GlobalComponent::Qwest
