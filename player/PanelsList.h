#pragma once
// Tabs of the upgrade screen.
namespace Game::Character::Stats {

enum class PanelsList { none = -1, MeleeWeapon = 0, RangeWeapon = 1, Fly = 2, Personage = 3, Car = 4, Defence = 5, Special = 6 };

}  // namespace Game::Character::Stats
