#pragma once
// Base of the achievements: a component under the mission hub that hears the game events, counts
// its progress in a stored record and completes once.
#include "core/Codec.h"
#include "engine/scene/Behaviour.h"
#include "missions/IEvent.h"
#include "missions/UniversalReward.h"

#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

class Achievement : public engine::Behaviour, public Game::GlobalComponent::Qwest::IEvent {
public:
    struct SaveLoadAchievmentStruct {
        bool isDone = false;
        int32_t achiveCounter = 0;
        int32_t achiveTarget = 0;
    };

    // Shown in the popup; also the key of the stored record.
    std::string achievementName = "NoNameAchievment";
    std::string achievementDiscription = "NoNameAchievment";
    std::shared_ptr<const engine::Sprite> achievementPicture;
    Game::GlobalComponent::Qwest::UniversalReward Rewards;
    SaveLoadAchievmentStruct achiveParams;

    // The fresh record.
    virtual void Init() { achiveParams = {}; }
    virtual void SaveAchiev();
    // The stored record, the current one when none is stored; an unreadable one is reset.
    virtual void LoadAchiev();
    // Done for good: it leaves the hub's active achievements, is stored at once, plays its sound at
    // the player and gives its reward.
    virtual void AchievComplite();
    // The HUD's achievement popup with this achievement's picture and name.
    void ShowPopup() const;

    void PlayerDeadEvent(SuicideAchievmentDethType) override {}
    void NpcKilledEvent(const engine::Vec3&, Game::Factions::Faction, Game::Character::HitEntity*,
                        Game::Character::HitEntity*) override {}
    void PickedQwestItemEvent(const engine::Vec3&, Game::GlobalComponent::Qwest::QwestPickupType,
                              Game::GlobalComponent::Qwest::BaseTask*) override {}
    void PointReachedEvent(const engine::Vec3&, Game::GlobalComponent::Qwest::BaseTask*) override {}
    void PointReachedByVehicleEvent(const engine::Vec3&, Game::GlobalComponent::Qwest::BaseTask*,
                                    Game::Vehicle::DrivableVehicle*) override {}
    void GetIntoVehicleEvent(Game::Vehicle::DrivableVehicle*) override {}
    void GetOutVehicleEvent(Game::Vehicle::DrivableVehicle*) override {}
    void PickUpCollectionEvent(const std::string&) override {}
    void GetLevelEvent(int) override {}
    void GetShopEvent() override {}
    void VehicleDrawingEvent(Game::Vehicle::DrivableVehicle*) override {}
    void BuyItemEvent(Game::Items::GameItem*) override {}
};

template <>
struct core::Serial<Achievement::SaveLoadAchievmentStruct> {
    using T = Achievement::SaveLoadAchievmentStruct;
    static void Describe(RecordDescription<T>& d) {
        d.Tag("Achievement+SaveLoadAchievmentStruct")
            .Field("isDone", &T::isDone)
            .Field("achiveCounter", &T::achiveCounter)
            .Field("achiveTarget", &T::achiveTarget);
    }
};
