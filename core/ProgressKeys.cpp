#include "core/ProgressKeys.h"

namespace core::progress_keys {

namespace {

constexpr std::string_view kStats[] = {
    "none",           "Health",          "HealthRegeneration",     "Stamina",
    "StaminaRegeneration", "DrivingMaxSpeed", "CarAcceleration",   "MeleeWeaponDamage",
    "MeleeWeaponAttackSpeed", "ScatterBullets", "SpecialWeaponDamage", "SpecialWeaponStaminaCost",
    "SuperFlySpeedMult", "SuperFlySprintStaminaCost", "ExplosionDamageMult", "ExplosionForceMult",
    "BulletsDefence", "EnergyDefence", "ExplosionsDefence", "SpecialStat1",
    "SpecialStat2",   "SpecialStat3",
};

constexpr std::string_view kWeapons[] = {
    "SuperKick", "Ability",  "Any",      "None",        "Fists",  "Baton",      "Bat",     "SmallKnife",
    "Crowbar",   "GolfClub", "Knife",    "Axe",         "Glock",  "Magnum",     "DesertEagle", "Ak74",
    "M4A1",      "PKM",      "Shotgun",  "ShortShotgun", "SPAS",  "Uzi",        "Launcher", "Blaster",
    "Lasergun",  "Railgun",  "FLASH",    "RPG",         "Minigun", "PlasmaBlades",
};

constexpr std::string_view kQuests[] = {"QwestStatus", "QwestArrow"};

constexpr std::string_view kCleared[] = {"MoneyPlayerInfo",  "GemsPlayerInfo",    "ExperiencePlayerInfo",
                                         "LvLPlayerInfo",    "VipLvLPlayerInfo",  "UpgradePointsPlayerInfo"};

}  // namespace

std::span<const std::string_view> StatNames() { return kStats; }
std::span<const std::string_view> WeaponNames() { return kWeapons; }
std::span<const std::string_view> QuestKeys() { return kQuests; }
std::span<const std::string_view> ClearedProgressValues() { return kCleared; }

}  // namespace core::progress_keys
