#pragma once
// The hero's animator controller, on the mannequin's skeleton. It offers every parameter the
// locomotion controller writes and the base-layer states it reads:
//   "Grounded"  2D blend on "Turn" and "Forward": idle, turns on the spot, walk (0.4), run (0.8)
//               and sprint (1.0) with their turning variants; jumps start only from here;
//   "Crouch"    idle and walk crouched on "Forward", while "Crouch";
//   "Airborne"  rising and falling blended on "Jump" (the vertical speed), until "OnGround";
//   "Land"      the landing, back to "Grounded";
//   "Swim"      treading water and swimming on "Forward", while "IsOnWater";
//   "Climb"     on "ClimbLow" or "ClimbMedium" (events "ClimbStart", "ClimbEnd");
//   "Death"     on "Die"; "GetUp" on "Reset" (after a knock-down or a resurrection).
// A second layer "Look" runs the look IK.
#include <memory>

namespace engine {
class AnimatorController;
}

namespace content::hero {

std::shared_ptr<engine::AnimatorController> MakeHeroController();

}  // namespace content::hero
