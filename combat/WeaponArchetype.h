#pragma once
// The kinds of weapons, slots, shot effects and attack requests.
namespace Game::Weapons {

enum class WeaponArchetype { Ranged = 0, Grenade = 1, Melee = 2 };

// Decides the slot type a weapon goes into.
enum class WeaponTypes { None = -1, Melee = 0, Pistol = 1, Rifle = 2, Heavy = 3, Shotgun = 4, SMG = 5 };

enum class WeaponSlotTypes { None = -1, Melee = 0, Additional = 1, Main = 2, Heavy = 3, Universal = 4 };

// Which muzzle effect the owner plays for a shot.
enum class ShotSFXType { None = -1, Gun = 0, Laser = 1, AlternativeLaser = 2 };

enum class AttackMethod { None = -1, Attack = 0, AttackByDirection = 1, AttackEntity = 2 };

}  // namespace Game::Weapons
