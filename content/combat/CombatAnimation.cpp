/*
 * Builds the arm clips in code and wires them into an "Attack" layer of four states: Empty, Aim,
 * Shoot and Strike. Animator parameters move the layer between the states, while behaviours
 * attached to Shoot and Strike connect them to the weapon code. The player and fighting characters
 * share the clips and transitions and differ only in those behaviours.
 */
#include "content/combat/CombatAnimation.h"

#include "combat/NPCShootingAssistant.h"
#include "combat/ShootingAssistant.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipBuilder.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/math/Rotation.h"

#include <string>

namespace content::combat {

namespace {

using engine::HumanBodyBones;
using engine::math::Euler;

std::string Bone(HumanBodyBones b) { return std::string(engine::HumanBoneName(b)); }

// Both arms up along the aim, the right one a little higher; one loop is one second.
std::shared_ptr<engine::AnimationClip> AimClip() {
    const std::string rArm = Bone(HumanBodyBones::RightUpperArm), lArm = Bone(HumanBodyBones::LeftUpperArm),
                      rFore = Bone(HumanBodyBones::RightLowerArm), lFore = Bone(HumanBodyBones::LeftLowerArm);
    engine::ClipBuilder b("AimRanged");
    b.Length(1.0).Loop();
    // The same pose at both ends lets the loop repeat without a jump.
    for (double t : {0.0, 1.0})
        b.Pose(t, {{rArm, Euler(-85, 0, 4)}, {rFore, Euler(-5, 0, 0)}, {lArm, Euler(-75, 0, -20)}, {lFore, Euler(-30, 0, 0)}});
    // The kick of a shot: the right upper arm goes from -85 to -95 degrees, then has the rest of
    // the loop to settle.
    b.Pose(0.1, {{rArm, Euler(-95, 0, 4)}, {rFore, Euler(-10, 0, 0)}, {lArm, Euler(-82, 0, -20)}, {lFore, Euler(-32, 0, 0)}});
    return b.Build();
}

// A straight punch of the right arm and a swing of both, back and through.
std::shared_ptr<engine::AnimationClip> StrikeClip() {
    const std::string rArm = Bone(HumanBodyBones::RightUpperArm), lArm = Bone(HumanBodyBones::LeftUpperArm),
                      rFore = Bone(HumanBodyBones::RightLowerArm), lFore = Bone(HumanBodyBones::LeftLowerArm);
    engine::ClipBuilder b("Strike");
    b.Length(0.5);
    b.Pose(0.0, {{rArm, Euler(-30, 0, 20)}, {rFore, Euler(-110, 0, 0)}, {lArm, Euler(-40, 0, -20)}, {lFore, Euler(-100, 0, 0)}});
    b.Pose(0.15, {{rArm, Euler(-20, 0, 35)}, {rFore, Euler(-120, 0, 0)}});
    // The blow lands here: the right forearm opens from -120 to -5 degrees in 0.15 seconds.
    b.Pose(0.3, {{rArm, Euler(-90, 0, 0)}, {rFore, Euler(-5, 0, 0)}, {lArm, Euler(-50, 0, -25)}});
    b.Pose(0.5, {{rArm, Euler(-30, 0, 20)}, {rFore, Euler(-110, 0, 0)}, {lArm, Euler(-40, 0, -20)}, {lFore, Euler(-100, 0, 0)}});
    return b.Build();
}

}  // namespace

// Only "ShootSpeed" is added here; the transitions refer to "RangedWeaponShoot", "Strafe",
// "RangedWeaponType" and "DoMelee" by name, so those names must match the controller's parameters.
void AddAttackLayer(engine::AnimatorController& c, AttackHooks hooks) {
    c.AddFloat("ShootSpeed", 1.f);
    auto& layer = c.AddLayer("Attack").Mask({Bone(HumanBodyBones::RightUpperArm), Bone(HumanBodyBones::LeftUpperArm)});
    auto aim = AimClip();
    layer.AddState("Empty");
    // Arms up on the aim while a firearm is aimed, so the first shot already leaves along it.
    layer.AddState("Aim", aim);
    // Shares the clip with Aim, but only this state is scaled by the parameter: at 2 the
    // one-second loop takes half a second, while Aim keeps its pace.
    auto& shoot = layer.AddState("Shoot", aim).SpeedParameter("ShootSpeed");
    auto& strike = layer.AddState("Strike", StrikeClip());
    if (hooks == AttackHooks::Npc) {
        shoot.AddBehaviour<Game::Enemy::NPCShootingAssistant>();
        strike.AddBehaviour<Game::Enemy::NPCMeleeHitAssistant>();
    } else {
        shoot.AddBehaviour<Game::Weapons::ShootingAssistant>();
        strike.AddBehaviour<Game::Weapons::MeleeHitAssistant>();
    }
    layer.State("Empty").AddTransition("Shoot").If("RangedWeaponShoot").Duration(0.05f);
    // Both conditions must hold, as a type of -1 keeps the arms down even while strafing.
    layer.State("Empty").AddTransition("Aim").If("Strafe").NotEqual("RangedWeaponType", -1).Duration(0.1f);
    layer.State("Empty").AddTransition("Strike").If("DoMelee").Duration(0.05f);
    layer.State("Aim").AddTransition("Shoot").If("RangedWeaponShoot").Duration(0.02f);
    layer.State("Aim").AddTransition("Strike").If("DoMelee").Duration(0.05f);
    layer.State("Aim").AddTransition("Empty").IfNot("Strafe").Duration(0.2f);
    // A separate transition from the one above, so either losing the aim or a type of -1 is enough
    // to lower the arms.
    layer.State("Aim").AddTransition("Empty").Equals("RangedWeaponType", -1).Duration(0.2f);
    // Shoot has no other way out, so a strike or lowering the arms goes through Aim first. The
    // exit time lets the kick play out before the state is left.
    layer.State("Shoot").AddTransition("Aim").IfNot("RangedWeaponShoot").ExitTime(0.9f).Duration(0.1f);
    // No condition, so the strike ends by itself after about 0.475 of its 0.5 seconds. It returns
    // to Empty even during an aim, and Aim is entered again from there.
    layer.State("Strike").AddTransition("Empty").ExitTime(0.95f).Duration(0.15f);
}

}  // namespace content::combat
