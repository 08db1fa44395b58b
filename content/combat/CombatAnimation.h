#pragma once
// The arms' attack layer of a humanoid controller: a shooting state (aim pose looping once per
// cooldown through "ShootSpeed", firing on the beat) and a melee strike state, driven by the
// locomotion controller's "RangedWeaponShoot" and "DoMelee".
namespace engine {
class AnimatorController;
}

namespace content::combat {

void AddAttackLayer(engine::AnimatorController& controller);

}  // namespace content::combat
