#pragma once
// The weapon, projectile, blast and power templates of the game, by name.
namespace content::combat {

inline constexpr const char* kFists = "WeaponFists";
inline constexpr const char* kBat = "WeaponBat";
inline constexpr const char* kPistol = "WeaponGlock";
// The hero's pistol: the same gun with its combo rewards.
inline constexpr const char* kHeroPistol = "HeroWeaponGlock";
inline constexpr const char* kRifle = "WeaponAk74";
inline constexpr const char* kShotgun = "WeaponShotgun";
inline constexpr const char* kLauncher = "WeaponLauncher";
inline constexpr const char* kRocket = "Rocket";
inline constexpr const char* kRocketBlast = "RocketBlast";
inline constexpr const char* kFireball = "Fireball";
inline constexpr const char* kLaser = "PowerLaser";
inline constexpr const char* kFlame = "PowerFlame";
inline constexpr const char* kWeb = "PowerWeb";
inline constexpr const char* kBalloon = "PowerBalloon";
inline constexpr const char* kBubble = "PowerBubble";
// The positional one-shot sound object the hit and shot sounds play on.
inline constexpr const char* kPointSound3D = "PointSound3D";

void RegisterCombatTemplates();

}  // namespace content::combat
