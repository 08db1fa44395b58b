#pragma once
// The demonstration controller of the mannequin.
//   Parameters: "Forward" (float, 0 idle, 0.5 walk, 1 run, 1.5 sprint; damp it when writing),
//               "Turn" (float, -1 left .. 1 right), "OnGround" (bool, default true),
//               "TakeOff" and "ClimbMedium" (triggers).
//   Base layer: "Grounded" (a 2D blend of idle, walk, run and sprint with turns), "TakeOff" ->
//               "Airborne" (until "OnGround") -> "Landing" -> "Grounded", "Climb" (events
//               "ClimbStart" and "ClimbEnd"); an IK layer "Look".
#include <memory>

namespace engine {
class AnimatorController;
}

namespace content {

std::shared_ptr<engine::AnimatorController> MakeMannequinDemoController();

}  // namespace content
