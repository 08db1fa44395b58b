#pragma once
// The achievements that count one kind of game event toward a fixed target: kills by the player,
// deaths, the level reached and shop purchases.
#include "missions/Achievement.h"

// Kills by the player (vehicles' damage parts do not count); done when the count reaches 100.
class KillAchievement : public Achievement {
public:
    static constexpr int32_t kTarget = 100;
    void Init() override { achiveParams = {false, 0, kTarget}; }
    void NpcKilledEvent(const engine::Vec3& position, Game::Factions::Faction npcFaction,
                        Game::Character::HitEntity* victim, Game::Character::HitEntity* killer) override;
};

// Deaths of the player; done with a death that comes once 10 are counted (the 11th).
class DieAchievment : public Achievement {
public:
    static constexpr int32_t kTarget = 10;
    void Init() override { achiveParams = {false, 0, kTarget}; }
    void PlayerDeadEvent(SuicideAchievmentDethType cause) override;
};

// The level reached; done with the first level-up after level 20.
class GetLevellAchievement : public Achievement {
public:
    static constexpr int32_t kTarget = 20;
    void Init() override { achiveParams = {false, 0, kTarget}; }
    void GetLevelEvent(int level) override;
};

// Shop purchases; done when the count reaches 10.
class GetStoreAchievement : public Achievement {
public:
    static constexpr int32_t kTarget = 10;
    void Init() override { achiveParams = {false, 0, kTarget}; }
    void GetShopEvent() override;
};
