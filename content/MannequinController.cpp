/*
 * Wires a state machine for a humanoid: a ground blend, a jump split into take-off, air and
 * landing, a climb, and a second layer with an empty state that asks for an IK pass. Whoever
 * drives it writes the parameters; the transitions react to them or to a clip's progress. States
 * and parameters are matched by name, so a renamed string must change in its users too.
 */
#include "content/MannequinController.h"

#include "content/AnimationClips.h"
#include "engine/anim/AnimatorController.h"

namespace content {

std::shared_ptr<engine::AnimatorController> MakeMannequinDemoController() {
    using engine::BlendTree;
    auto c = std::make_shared<engine::AnimatorController>("MannequinDemo");
    c->AddFloat("Forward")
        .AddFloat("Turn")
        .AddBool("OnGround", true)
        .AddTrigger("TakeOff")
        .AddTrigger("ClimbMedium");

    auto& base = c->AddLayer("Base Layer");
    // A point is (Turn, Forward), in the axis order given here: (0, 0.75) lies midway between walk
    // and run. Sprint has no turning variants.
    base.AddState("Grounded", BlendTree::Freeform2D("Turn", "Forward")
                                  .Add({0, 0}, clips::Idle())
                                  .Add({-1, 0}, clips::TurnInPlace(-1))
                                  .Add({1, 0}, clips::TurnInPlace(1))
                                  .Add({0, 0.5f}, clips::Walk())
                                  .Add({-1, 0.5f}, clips::Walk(-1))
                                  .Add({1, 0.5f}, clips::Walk(1))
                                  .Add({0, 1}, clips::Run())
                                  .Add({-1, 1}, clips::Run(-1))
                                  .Add({1, 1}, clips::Run(1))
                                  .Add({0, 1.5f}, clips::Sprint()));
    base.AddState("TakeOff", clips::JumpTakeOff()).Tag("Air");
    base.AddState("Airborne", clips::JumpAir()).Tag("Air");
    base.AddState("Landing", clips::JumpLand());
    base.AddState("Climb", clips::Climb());

    base.State("Grounded").AddTransition("TakeOff").If("TakeOff").Duration(0.1f);
    base.State("Grounded").AddTransition("Climb").If("ClimbMedium").Duration(0.15f);
    base.State("Grounded").AddTransition("Airborne").IfNot("OnGround").Duration(0.2f);
    base.State("TakeOff").AddTransition("Airborne").ExitTime(1.f).Duration(0.1f);
    base.State("Airborne").AddTransition("Landing").If("OnGround").Duration(0.05f);
    // Leaves at 70% of the landing clip, so the blend back to the ground overlaps its last part.
    base.State("Landing").AddTransition("Grounded").ExitTime(0.7f).Duration(0.25f);
    // A jump asked for during the landing starts from here without passing through Grounded.
    base.State("Landing").AddTransition("TakeOff").If("TakeOff").Duration(0.1f);
    // Off a ledge at the end of the climb the body falls; the first matching transition wins.
    base.State("Climb").AddTransition("Airborne").IfNot("OnGround").ExitTime(0.95f).Duration(0.2f);
    base.State("Climb").AddTransition("Grounded").ExitTime(0.95f).Duration(0.2f);

    c->AddLayer("Look").IKPass().AddState("Empty");
    return c;
}

}  // namespace content
