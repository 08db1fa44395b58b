/*
 * Builds the hero's animation graph: the parameters come first, then the states with their clips
 * or blend trees, then the transitions that tie both together by name. Gameplay code drives the
 * graph by setting parameters. Ordinary movement centres on Grounded and Airborne, while ropes,
 * vehicles, death and recovery are entered from any state. Names are plain strings, so renaming a
 * parameter or state means changing each use of it.
 */
#include "content/hero/HeroAnimatorController.h"

#include "content/AnimationClips.h"
#include "engine/anim/AnimatorController.h"

namespace content::hero {

std::shared_ptr<engine::AnimatorController> MakeHeroController() {
    using engine::BlendTree;
    auto c = std::make_shared<engine::AnimatorController>("Hero");
    for (const char* f : {"Forward", "Turn", "StrafeDir", "Jump", "JumpLeg", "Stamina", "MeleeWeaponAttackSpeed"})
        c->AddFloat(f);
    c->AddFloat("GroundedSpeedMultiplier", 1.f);
    // Starts true so that Grounded is not left for Airborne before the first ground check has
    // reported.
    c->AddBool("OnGround", true);
    for (const char* b : {"Strafe", "Crouch", "Sprint", "IsMoving", "IsOnWater", "IsFlying", "Flying", "Gliding",
                          "NearWall", "UseSuperheroLandings", "DoMelee", "DoSmash", "RangedWeaponShoot",
                          "RangedWeaponRecharge", "JumpOut", "ForceGet", "CharacterLeftFromVehicle", "DeadInCar", "out",
                          "GetOutHeli", "IsSkateBoard", "IsCycling"})
        c->AddBool(b);
    // VehicleType starts at 0, which the transitions below take for a car, so GetIn without a type
    // set plays the car entry.
    c->AddInt("Melee", -2).AddInt("MeleeWeaponType").AddInt("RangedWeaponType", -1).AddInt("VehicleType");
    for (const char* t : {"Reset", "Die", "ClimbLow", "ClimbMedium", "ClimbHigh", "ShootRopeFly", "ShootRopeDrag",
                          "RopeFail", "IsWebThrow", "DoAbility", "GetIn", "GetOut", "StartInCar"})
        c->AddTrigger(t);

    auto& base = c->AddLayer("Base Layer");
    // Turn is the horizontal axis and Forward the vertical one. With Turn at 0, a Forward of 0.6
    // lies midway between walk at 0.4 and run at 0.8. Sprint has no turning variants, so at full
    // speed turns can only blend in from the run clips.
    base.AddState("Grounded", BlendTree::Freeform2D("Turn", "Forward")
                                  .Add({0, 0}, clips::Idle())
                                  .Add({-1, 0}, clips::TurnInPlace(-1))
                                  .Add({1, 0}, clips::TurnInPlace(1))
                                  .Add({0, 0.4f}, clips::Walk())
                                  .Add({-1, 0.4f}, clips::Walk(-1))
                                  .Add({1, 0.4f}, clips::Walk(1))
                                  .Add({0, 0.8f}, clips::Run())
                                  .Add({-1, 0.8f}, clips::Run(-1))
                                  .Add({1, 0.8f}, clips::Run(1))
                                  .Add({0, 1.f}, clips::Sprint()));
    base.AddState("Crouch", BlendTree::Simple1D("Forward").Add(0, clips::CrouchIdle()).Add(0.5f, clips::CrouchWalk()));
    // Blends on the Jump value: -6 is the full fall pose, 2 the full jump pose, and -2 an even mix
    // of both.
    base.AddState("Airborne", BlendTree::Simple1D("Jump").Add(-6, clips::Fall()).Add(2, clips::JumpAir())).Tag("Air");
    base.AddState("Land", clips::JumpLand());
    base.AddState("Swim", BlendTree::Simple1D("Forward").Add(0, clips::SwimIdle()).Add(0.6f, clips::Swim()));
    base.AddState("Climb", clips::Climb());
    base.AddState("WallClimb", BlendTree::Simple1D("Forward").Add(0, clips::WallHang()).Add(0.5f, clips::WallClimb()));
    base.AddState("Throw", clips::Throw());
    base.AddState("Smash", clips::Smash());
    base.AddState("Kick", clips::Kick());
    base.AddState("RopeFly", clips::RopeFly()).Tag("Air");
    base.AddState("RopeDrag", clips::RopeDrag());
    base.AddState("Fail", clips::RopeFail());
    base.AddState("Fly", BlendTree::Simple1D("Forward").Add(0, clips::FlyHover()).Add(1, clips::FlyForward())).Tag("Air");
    base.AddState("Glide", clips::Glide()).Tag("Air");
    // The get-up clip at speed 0 holds its pose without advancing. The GetUp state plays the same
    // clip at normal speed, so recovery starts from the pose the hero was lying in.
    base.AddState("Death", clips::GetUp()).Speed(0);
    base.AddState("GetUp", clips::GetUp());
    base.AddState("GetInCar", clips::GetInCar());
    base.AddState("Drive", clips::SitDrive());
    base.AddState("GetOutCar", clips::GetOutCar());
    base.AddState("Astride", clips::Astride());
    base.AddState("Pedal", clips::Pedal());

    base.State("Grounded").AddTransition("Swim").If("IsOnWater").Duration(0.3f);
    // Low and medium climbs share one state and so one clip.
    base.State("Grounded").AddTransition("Climb").If("ClimbLow").Duration(0.15f);
    base.State("Grounded").AddTransition("Climb").If("ClimbMedium").Duration(0.15f);
    base.State("Grounded").AddTransition("Throw").If("IsWebThrow").Duration(0.1f);
    // Has no condition: the state leaves by itself at 95 percent of the clip and blends for 0.15
    // seconds. Smash and Kick return the same way.
    base.State("Throw").AddTransition("Grounded").ExitTime(0.95f).Duration(0.15f);
    base.State("Grounded").AddTransition("Smash").If("DoSmash").Duration(0.1f);
    base.State("Smash").AddTransition("Grounded").ExitTime(0.95f).Duration(0.15f);
    base.State("Grounded").AddTransition("Kick").If("DoAbility").Duration(0.1f);
    base.State("Kick").AddTransition("Grounded").ExitTime(0.95f).Duration(0.15f);
    // The rope's shots from wherever the hero is; a new shot waits while a pull or a miss plays.
    base.AddAnyStateTransition("RopeFly").If("ShootRopeFly").CanTransitionToSelf(false).Duration(0.1f);
    base.AddAnyStateTransition("RopeDrag").If("ShootRopeDrag").CanTransitionToSelf(false).Duration(0.1f);
    base.AddAnyStateTransition("Fail").If("RopeFail").CanTransitionToSelf(false).Duration(0.1f);
    base.State("RopeFly").AddTransition("WallClimb").If("NearWall").Duration(0.1f);
    // Flight from the ground or the air until it is switched off; the glide while it lasts.
    for (const char* from : {"Grounded", "Airborne", "Land", "Glide"})
        base.State(from).AddTransition("Fly").If("IsFlying").Duration(0.25f);
    // The stricter exit comes before the looser one, whose condition also holds on the ground.
    // Keep this order, or a landing from flight could pass through Airborne first. The exits from
    // Glide and the rope states are arranged alike.
    base.State("Fly").AddTransition("Grounded").IfNot("IsFlying").If("OnGround").Duration(0.2f);
    base.State("Fly").AddTransition("Airborne").IfNot("IsFlying").Duration(0.25f);
    base.State("Airborne").AddTransition("Glide").If("Gliding").Duration(0.3f);
    base.State("Glide").AddTransition("WallClimb").If("NearWall").Duration(0.1f);
    base.State("Glide").AddTransition("Land").IfNot("Gliding").If("OnGround").Duration(0.05f);
    base.State("Glide").AddTransition("Airborne").IfNot("Gliding").Duration(0.25f);
    for (const char* rope : {"RopeFly", "RopeDrag", "Fail"}) {
        base.State(rope).AddTransition("Airborne").IfNot("OnGround").ExitTime(0.95f).Duration(0.15f);
        base.State(rope).AddTransition("Grounded").ExitTime(0.95f).Duration(0.15f);
    }
    base.State("Grounded").AddTransition("Airborne").IfNot("OnGround").Duration(0.15f);
    base.State("Grounded").AddTransition("Crouch").If("Crouch").Duration(0.25f);
    base.State("Crouch").AddTransition("Airborne").IfNot("OnGround").Duration(0.15f);
    base.State("Crouch").AddTransition("Grounded").IfNot("Crouch").Duration(0.25f);
    base.State("Airborne").AddTransition("WallClimb").If("NearWall").Duration(0.1f);
    // Leaves for Airborne even when the hero has reached the ground; the OnGround test there then
    // leads on to Land.
    base.State("WallClimb").AddTransition("Airborne").IfNot("NearWall").Duration(0.15f);
    base.State("Airborne").AddTransition("Swim").If("IsOnWater").Duration(0.2f);
    base.State("Airborne").AddTransition("Land").If("OnGround").Duration(0.05f);
    // Ground lost during the landing, as on a ledge or a quick second jump, returns to Airborne
    // without waiting for the clip.
    base.State("Land").AddTransition("Airborne").IfNot("OnGround").Duration(0.1f);
    // Leaves at 60 percent of the clip, so control returns to the movement blend before the
    // landing has fully played out.
    base.State("Land").AddTransition("Grounded").ExitTime(0.6f).Duration(0.2f);
    // Leads to Grounded even if the hero is in the air, in which case the missing OnGround passes
    // it on to Airborne.
    base.State("Swim").AddTransition("Grounded").IfNot("IsOnWater").Duration(0.3f);
    base.State("Climb").AddTransition("Airborne").IfNot("OnGround").ExitTime(0.95f).Duration(0.2f);
    base.State("Climb").AddTransition("Grounded").ExitTime(0.95f).Duration(0.2f);
    base.State("GetUp").AddTransition("Grounded").ExitTime(0.95f).Duration(0.2f);
    // Vehicles by "VehicleType": cars duck in and sit, two-wheelers are straddled at once, and
    // the closed cabins (tank, helicopter, mech) sit the hero down out of sight.
    base.AddAnyStateTransition("GetInCar").If("GetIn").Equals("VehicleType", 0).CanTransitionToSelf(false).Duration(0.15f);
    base.AddAnyStateTransition("Astride").If("GetIn").Equals("VehicleType", 2).CanTransitionToSelf(false).Duration(0.2f);
    base.AddAnyStateTransition("Pedal").If("GetIn").Equals("VehicleType", 3).CanTransitionToSelf(false).Duration(0.2f);
    // These types skip any entry clip and go straight to the seated pose. A VehicleType that none
    // of these transitions names starts no seated state at all.
    for (int kind : {4, 5, 8})
        base.AddAnyStateTransition("Drive").If("GetIn").Equals("VehicleType", kind).CanTransitionToSelf(false).Duration(0.1f);
    base.State("GetInCar").AddTransition("Drive").ExitTime(0.95f).Duration(0.1f);
    for (const char* seated : {"GetInCar", "Drive"}) {
        // JumpOut splits the exit into two cases that cannot both hold: without it the hero climbs
        // out and ends in Grounded, with it the hero is thrown straight into Airborne. The closed
        // cabins share this, since they also sit in Drive.
        base.State(seated).AddTransition("GetOutCar").If("GetOut").IfNot("JumpOut").Duration(0.1f);
        base.State(seated).AddTransition("Airborne").If("GetOut").If("JumpOut").Duration(0.15f);
    }
    // Two-wheelers need no climbing-out clip and do not look at JumpOut; if the hero is off the
    // ground, Grounded hands over to Airborne.
    for (const char* seated : {"Astride", "Pedal"}) base.State(seated).AddTransition("Grounded").If("GetOut").Duration(0.2f);
    base.State("GetOutCar").AddTransition("Grounded").ExitTime(0.95f).Duration(0.15f);
    // Death has no transition of its own, so the hero stays down until an any-state transition,
    // such as Reset to GetUp, takes it out. Without a transition to itself, a repeated Die does
    // not restart the blend.
    base.AddAnyStateTransition("Death").If("Die").CanTransitionToSelf(false).Duration(0.1f);
    base.AddAnyStateTransition("GetUp").If("Reset").CanTransitionToSelf(false).Duration(0.1f);

    // Its single state has no clip, so the layer adds no motion and serves the inverse kinematics
    // pass.
    c->AddLayer("Look").IKPass().AddState("Empty");
    return c;
}

}  // namespace content::hero
