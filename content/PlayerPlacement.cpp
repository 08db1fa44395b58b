/*
 * Creates the objects that hold and grow the player's progress, in order of dependence: the
 * progress values, then in a game scene the default upgrade table, the level manager and the
 * upgrade manager. Outside a game scene it stops after the first. The table gives each stat its
 * number for each bought level.
 */
#include "content/PlayerPlacement.h"

#include "engine/scene/GameObject.h"
#include "player/LevelManager.h"
#include "player/PlayerInfoManager.h"
#include "player/StatsManager.h"
#include "player/UpgradeManager.h"

#include <memory>

namespace content {

namespace {

using Game::Character::Stats::StatsList;
using Game::Character::Stats::UpgradeList;

// The stats' values at spent levels 0 to 5.
std::shared_ptr<UpgradeList> PlayerUpgradeTable() {
    // The position in a row is the level: Health is 100 at level 0 and 300 at level 5, so each row
    // carries six values.
    auto t = std::make_shared<UpgradeList>();
    auto row = [&](const char* name, StatsList stat, std::vector<float> values) { t->Add({name, stat, values}); };
    row("Health", StatsList::Health, {100, 130, 160, 200, 250, 300});
    row("Health regeneration", StatsList::HealthRegeneration, {1, 2, 3, 4, 6, 8});
    row("Stamina", StatsList::Stamina, {100, 120, 140, 170, 200, 250});
    row("Stamina regeneration", StatsList::StaminaRegeneration, {1, 1.2f, 1.4f, 1.6f, 1.8f, 2});
    row("Driving speed", StatsList::DrivingMaxSpeed, {1, 1.05f, 1.1f, 1.15f, 1.2f, 1.3f});
    row("Acceleration", StatsList::CarAcceleration, {1, 1.05f, 1.1f, 1.15f, 1.2f, 1.3f});
    row("Melee damage", StatsList::MeleeWeaponDamage, {1, 1.2f, 1.4f, 1.6f, 1.8f, 2});
    row("Melee speed", StatsList::MeleeWeaponAttackSpeed, {1, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f});
    // Here a higher level lowers the number, from 1 down to 0.5, as it does for the two stamina
    // costs below.
    row("Scatter", StatsList::ScatterBullets, {1, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f});
    row("Power damage", StatsList::SpecialWeaponDamage, {1, 1.2f, 1.4f, 1.6f, 1.8f, 2});
    row("Power stamina cost", StatsList::SpecialWeaponStaminaCost, {1, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f});
    row("Flight speed", StatsList::SuperFlySpeedMult, {1, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f});
    row("Flight sprint cost", StatsList::SuperFlySprintStaminaCost, {1, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f});
    row("Explosion damage", StatsList::ExplosionDamageMult, {1, 1.2f, 1.4f, 1.6f, 1.8f, 2});
    row("Explosion force", StatsList::ExplosionForceMult, {1, 1.2f, 1.4f, 1.6f, 1.8f, 2});
    row("Bullet defence", StatsList::BulletsDefence, {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.3f});
    row("Energy defence", StatsList::EnergyDefence, {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.3f});
    row("Explosion defence", StatsList::ExplosionsDefence, {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.3f});
    row("Special 1", StatsList::SpecialStat1, {0, 1, 2, 3, 4, 5});
    row("Special 2", StatsList::SpecialStat2, {0, 1, 2, 3, 4, 5});
    row("Special 3", StatsList::SpecialStat3, {0, 1, 2, 3, 4, 5});
    return t;
}

}  // namespace

void PlacePlayerManagers(engine::Scene&, bool gameScene) {
    using namespace Game::Character;
    engine::GameObject::Create("PlayerInfoManager")->AddComponent<PlayerInfoManager>();
    if (!gameScene) return;
    // Set before the level and upgrade managers exist, and only while there is no table, so a
    // later game scene keeps the one already in use.
    if (!Stats::StatsManager::DefaultUpgradeValues()) Stats::StatsManager::DefaultUpgradeValues() = PlayerUpgradeTable();
    // Created after the progress values: it reads the level when it is created.
    engine::GameObject::Create("LevelManager")->AddComponent<Stats::LevelManager>();
    auto* upgrades = engine::GameObject::Create("UpgradeManager")->AddComponent<Stats::UpgradeManager>();
    // Five entries, matching the five steps between a row's six values.
    upgrades->LevelPerStatLevel = {1, 3, 5, 7, 9};
}

}  // namespace content
