/*
 * Advances achievement counters from game events and completes them at their targets. Kills and
 * purchases count first and compare afterwards, while deaths and levels compare the earlier value
 * first, so reaching the target there waits for one more event.
 */
#include "missions/CountingAchievements.h"

#include "player/Player.h"
#include "vehicles/VehicleStatus.h"

void KillAchievement::NpcKilledEvent(const engine::Vec3&, Game::Factions::Faction, Game::Character::HitEntity* victim,
                                     Game::Character::HitEntity* killer) {
    // The cast of a null killer gives null, so a death without a killer is not counted.
    if (!dynamic_cast<Game::Character::Player*>(killer)) return;
    if (dynamic_cast<Game::Vehicle::VehicleStatus*>(victim)) return;
    ++achiveParams.achiveCounter;
    if (achiveParams.achiveCounter >= achiveParams.achiveTarget) AchievComplite();
}

void DieAchievment::PlayerDeadEvent(SuicideAchievmentDethType) {
    if (achiveParams.achiveCounter >= achiveParams.achiveTarget) {
        AchievComplite();
        return;
    }
    ++achiveParams.achiveCounter;
}

void GetLevellAchievement::GetLevelEvent(int level) {
    if (achiveParams.achiveCounter >= achiveParams.achiveTarget) {
        AchievComplite();
        return;
    }
    // Stores the level itself, not a number of level-ups, so skipped levels do not matter.
    achiveParams.achiveCounter = level;
}

void GetStoreAchievement::GetShopEvent() {
    ++achiveParams.achiveCounter;
    if (achiveParams.achiveCounter >= achiveParams.achiveTarget) AchievComplite();
}
