#pragma once
// The mannequin's clips, authored as key poses in code. Each is built once and shared. Speeds
// are the root motion each clip carries, in metres (or degrees) per second at playback speed 1.
//
// Conventions for keys: bones hang in their rest pose (arms and legs straight down, toes
// forward); a positive X angle swings a hanging limb backward, a negative one forward; a
// positive Z angle moves it toward +X (the body's right).
#include "engine/anim/AnimationClip.h"

#include <memory>

namespace content::clips {

inline constexpr float kWalkSpeed = 1.5f;
inline constexpr float kRunSpeed = 3.5f;
inline constexpr float kSprintSpeed = 6.0f;
inline constexpr float kTurnRate = 90.f;
inline constexpr float kCrouchSpeed = 1.0f;
inline constexpr float kSwimSpeed = 1.6f;  // in-place turns, degrees per second
// The climb's rise and reach over its length, and when its events fire (normalised).
inline constexpr float kClimbHeight = 1.0f;
// Upward root speed of the wall climb clip; the climb step scales it by 2.5.
inline constexpr float kWallClimbSpeed = 1.2f;
inline constexpr float kClimbReach = 0.6f;
inline constexpr float kClimbStartTime = 0.25f;  // "ClimbStart"
inline constexpr float kClimbEndTime = 0.85f;    // "ClimbEnd"

// Seated poses: the hips' height above the skeleton root on a car seat (the root on the cabin
// floor) and on a saddle (the root on the ground under the pegs).
inline constexpr float kSeatHipsHeight = 0.45f;
inline constexpr float kSaddleHipsHeight = 0.9f;

using ClipPtr = std::shared_ptr<const engine::AnimationClip>;

ClipPtr Idle();
// Walk, run and sprint cycles; `turn` -1..1 adds a turn of that share of kTurnRate.
ClipPtr Walk(float turn = 0);
ClipPtr Run(float turn = 0);
ClipPtr Sprint();
// Stepping on the spot while turning left (-1) or right (+1).
ClipPtr TurnInPlace(float direction);
ClipPtr JumpTakeOff();
ClipPtr JumpAir();
ClipPtr JumpLand();
// Falling: arms up and out, legs apart (for long drops after the jump's rise).
ClipPtr Fall();
// Crouched: standing low and walking low.
ClipPtr CrouchIdle();
ClipPtr CrouchWalk();
// Breast stroke at the surface, with root motion forward.
ClipPtr Swim();
ClipPtr SwimIdle();
// Rising from lying on the back to standing.
ClipPtr GetUp();
ClipPtr Climb();
// On a wall: climbing up (root motion upwards) and holding still.
ClipPtr WallClimb();
ClipPtr WallHang();
// A power thrown from the right hand; its event releases the effect.
ClipPtr Throw();
// The ground smash (its event sets off the blast) and the super kick.
ClipPtr Smash();
ClipPtr Kick();
// In a vehicle: ducking in and sitting down, sitting at the wheel, rising out beside the door;
// astride a motorcycle with the hands on the bars, and pedalling a bicycle.
ClipPtr GetInCar();
ClipPtr SitDrive();
ClipPtr GetOutCar();
ClipPtr Astride();
ClipPtr Pedal();
// The rope: shot to fly to a wall, shot to pull something in, and a miss.
ClipPtr RopeFly();
ClipPtr RopeDrag();
ClipPtr RopeFail();
// Super flight, hovering and flying on (blended by speed), and the glide.
ClipPtr FlyHover();
ClipPtr FlyForward();
ClipPtr Glide();

}  // namespace content::clips
