#pragma once
// The mechs' animator controllers and clips, authored as key poses in code. The clips carry the
// body (root motion): the walk forward along the model's front (-Z), the turns about its up axis.
//
// Both: "Sit" (parked, folded down) -> "Up" -> "StandUp" -> "Move" (a 2D blend of "Turn" and
// "Forward": standing, walking on and back, turning on the spot) -> "Down" -> "SitDown" -> "Sit".
// The big-foot also turns by 90 degrees ("Right90", "Left90") and 180 ("Turn180") from "Move",
// and stands braced ("Shoot") while "MakeShoot" holds.
#include "engine/anim/AnimatorController.h"

#include <memory>

namespace content::vehicles {

inline constexpr float kBigfootWalkSpeed = 2.4f;   // m/s at "Forward" 1
inline constexpr float kBigfootBackSpeed = 1.2f;
inline constexpr float kBigfootTurnRate = 45.f;    // degrees per second at "Turn" 1
inline constexpr float kSpiderWalkSpeed = 3.2f;
inline constexpr float kSpiderBackSpeed = 1.6f;
inline constexpr float kSpiderTurnRate = 60.f;
inline constexpr float kMechStandUpSeconds = 1.5f;
inline constexpr float kBigfootTurn90Seconds = 1.6f;
inline constexpr float kBigfootTurn180Seconds = 2.6f;

std::shared_ptr<engine::AnimatorController> BigfootAnimator();
std::shared_ptr<engine::AnimatorController> SpiderAnimator();

}  // namespace content::vehicles
