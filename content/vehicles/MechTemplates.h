#pragma once
// The walking mechs' templates: the big-foot and the spider with their pooled controllers, the
// shared gun controller with its two lasers and homing launcher, and the hulk left by a wreck.
namespace content::vehicles {

inline constexpr const char* kBigfootMech = "Mech_Bigfoot";
inline constexpr const char* kSpiderMech = "Mech_Spider";
inline constexpr const char* kMechGunController = "MechGunController";
inline constexpr const char* kMechLaser = "MechLaser";
inline constexpr const char* kMechLauncher = "MechLauncher";
inline constexpr const char* kMechMissile = "MechMissile";

void RegisterMechTemplates();

}  // namespace content::vehicles
