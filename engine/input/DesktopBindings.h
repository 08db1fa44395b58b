#pragma once
// The desktop controls: one table from keys, mouse and gamepad to the game's named virtual axes
// and buttons (README.md "Playing" shows the same table). Published once per frame after the
// platform has pumped its events, under their own source, so on-screen widgets can publish the
// same names beside them.
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

#include <vector>

namespace engine {

enum class MouseAxis : uint8_t { None, X, Y };

struct DesktopBinding {
    const char* name;
    bool axis;                                 // an axis in -1..1, else a button
    std::vector<KeyCode> positive;             // keys that push an axis up, or hold a button
    std::vector<KeyCode> negative;             // keys that push an axis down
    int mouseButton = -1;                      // holds a button
    MouseAxis mouse = MouseAxis::None;         // mouse motion drives an axis
    GamepadAxis padAxis = GamepadAxis::Count;  // a stick drives an axis, a trigger holds a button
    float padScale = 1;                        // -1 turns the device's y-down sticks into y-up
    GamepadButton padButton = GamepadButton::Count;
};

class DesktopBindings {
public:
    static constexpr Input::Source kSource = 0x0de5c;
    // Mouse axes per pixel of motion.
    static constexpr float kMouseSensitivity = 0.1f;
    // Stick values below this read 0.
    static constexpr float kStickDeadZone = 0.19f;
    // A trigger past this holds its button.
    static constexpr float kTriggerThreshold = 0.5f;

    static const std::vector<DesktopBinding>& Table();
    // Sets every name of the table from the current hardware state.
    static void Publish();
    // Withdraws the table's values (the bindings' source only).
    static void Unpublish();
};

}  // namespace engine
