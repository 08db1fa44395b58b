#pragma once
// The weapons' demonstration scene.
namespace content::combat {

inline constexpr const char* kWeaponsDemoScene = "WeaponsDemo";

void RegisterWeaponsDemoScene();

}  // namespace content::combat
