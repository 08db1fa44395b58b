#pragma once
// The input hub's slots (index = value), the groups that switch their enabled flags, and the
// input presets.
#include <cstdint>

namespace Game::Character {

enum class InputType : int32_t {
    Pan = 0,
    Zoom = 1,
    Rotate = 2,
    Move = 3,
    Reset = 4,
    Aim = 5,
    Fire = 6,
    Crouch = 7,
    Walk = 8,
    Sprint = 9,
    Jump = 10,
    Die = 11,
    WaypointPos = 12,
    ShootRope = 13,
    MeleeArm = 14,
    MeleeFoot = 15,
    Fly = 16,
    Action = 17,
    InputLast = 18,
    Laser = 19,
    Flame = 20,
    Webthrow = 21,
    Ballonthrow = 22,
    Bubblethrow = 23,
};
inline constexpr int kInputTypeCount = 24;

// CameraMove: slots 0 to 5; Character: slots 6 to 22 (Bubblethrow is only in All).
enum class InputGroup : int32_t { CameraMove = 0, Character = 1, All = 2, None = 3 };

enum class InputPreset : int32_t { ThirdPerson = 0, RTS = 1, RPG = 2, Orbit = 3, FPS = 4, Custom = 5 };

}  // namespace Game::Character
