#pragma once
// Weapon models built from primitives in the mannequin's style: each lies along +Z from its grip
// at the origin, with a "Muzzle" child at the barrel's end for firearms.
#include "combat/WeaponNameList.h"

namespace engine {
class GameObject;
}

namespace content::combat {

// Builds the model of the weapon under `root`; returns the muzzle (none for melee weapons).
engine::GameObject* BuildWeaponModel(engine::GameObject& root, Game::Shop::WeaponNameList weapon);

}  // namespace content::combat
