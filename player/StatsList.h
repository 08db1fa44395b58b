/*
 * Numbers the stats and gives each its text name. StatsManager builds its storage keys from these
 * names through EnumName, so the two lists below have to be kept in step.
 */
#pragma once
// The upgradable stats; the names are also the storage keys of the spent upgrade levels.
#include "core/EnumNames.h"

#include <array>

namespace Game::Character::Stats {

// The numbered stats run from 0 without gaps; none lies outside them as the mark of a row with no
// stat, and StatsMas starts with it.
enum class StatsList {
    none = -1,
    Health = 0,
    HealthRegeneration = 1,
    Stamina = 2,
    StaminaRegeneration = 3,
    DrivingMaxSpeed = 4,
    CarAcceleration = 5,
    MeleeWeaponDamage = 6,
    MeleeWeaponAttackSpeed = 7,
    ScatterBullets = 8,
    SpecialWeaponDamage = 9,
    SpecialWeaponStaminaCost = 10,
    SuperFlySpeedMult = 11,
    SuperFlySprintStaminaCost = 12,
    ExplosionDamageMult = 13,
    ExplosionForceMult = 14,
    BulletsDefence = 15,
    EnergyDefence = 16,
    ExplosionsDefence = 17,
    SpecialStat1 = 18,
    SpecialStat2 = 19,
    SpecialStat3 = 20,
};

}  // namespace Game::Character::Stats

// Changing a text here changes the storage key: levels saved under the old name are no longer
// found, and the stat reads as level 0.
template <>
struct EnumTable<Game::Character::Stats::StatsList> {
    using S = Game::Character::Stats::StatsList;
    // The size is the 21 stats plus none. A new stat needs its entry and a larger size: too small
    // a size doesn't compile, too large a one leaves blank entries at the end.
    static constexpr std::array<EnumEntry<S>, 22> kEntries = {{
        {S::none, "none"},
        {S::Health, "Health"},
        {S::HealthRegeneration, "HealthRegeneration"},
        {S::Stamina, "Stamina"},
        {S::StaminaRegeneration, "StaminaRegeneration"},
        {S::DrivingMaxSpeed, "DrivingMaxSpeed"},
        {S::CarAcceleration, "CarAcceleration"},
        {S::MeleeWeaponDamage, "MeleeWeaponDamage"},
        {S::MeleeWeaponAttackSpeed, "MeleeWeaponAttackSpeed"},
        {S::ScatterBullets, "ScatterBullets"},
        {S::SpecialWeaponDamage, "SpecialWeaponDamage"},
        {S::SpecialWeaponStaminaCost, "SpecialWeaponStaminaCost"},
        {S::SuperFlySpeedMult, "SuperFlySpeedMult"},
        {S::SuperFlySprintStaminaCost, "SuperFlySprintStaminaCost"},
        {S::ExplosionDamageMult, "ExplosionDamageMult"},
        {S::ExplosionForceMult, "ExplosionForceMult"},
        {S::BulletsDefence, "BulletsDefence"},
        {S::EnergyDefence, "EnergyDefence"},
        {S::ExplosionsDefence, "ExplosionsDefence"},
        {S::SpecialStat1, "SpecialStat1"},
        {S::SpecialStat2, "SpecialStat2"},
        {S::SpecialStat3, "SpecialStat3"},
    }};
};
