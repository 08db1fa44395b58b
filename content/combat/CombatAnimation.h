#pragma once
// The arms' attack layer of a humanoid controller: a shooting state (aim pose looping once per
// cooldown through "ShootSpeed", firing on the beat) and a melee strike state, driven by the
// locomotion controller's "RangedWeaponShoot" and "DoMelee". The hooks on the two states reach
// the player's weapon controller or a fighting character's.
namespace engine {
class AnimatorController;
}

namespace content::combat {

enum class AttackHooks { Player, Npc };

void AddAttackLayer(engine::AnimatorController& controller, AttackHooks hooks = AttackHooks::Player);

}  // namespace content::combat
