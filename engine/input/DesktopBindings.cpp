/*
 * Translates keys, mouse and gamepad into the game's named axes and buttons by walking one fixed
 * table. Publish reads the current hardware state for each row and writes one value under the
 * bindings' own source; Unpublish walks the same rows to withdraw them. Both must see the same
 * names, which is why the table is built once and never changes.
 */
#include "engine/input/DesktopBindings.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
using K = KeyCode;
using GA = GamepadAxis;
using GB = GamepadButton;

// The braces fill the first four members of DesktopBinding in declaration order, so reordering
// that struct breaks these helpers; the rest keep their "not bound" defaults.
DesktopBinding Axis(const char* name, std::vector<KeyCode> pos, std::vector<KeyCode> neg, GA pad, float scale) {
    DesktopBinding b{name, true, std::move(pos), std::move(neg)};
    b.padAxis = pad;
    b.padScale = scale;
    return b;
}
DesktopBinding MouseAxisBinding(const char* name, MouseAxis m) {
    DesktopBinding b{name, true, {}, {}};
    b.mouse = m;
    return b;
}
DesktopBinding Button(const char* name, std::vector<KeyCode> keys, GB pad = GB::Count, int mouse = -1) {
    DesktopBinding b{name, false, std::move(keys), {}};
    b.padButton = pad;
    b.mouseButton = mouse;
    return b;
}
// Sets padAxis on a button row, which makes Publish compare the trigger with its threshold instead
// of reading a pad button.
DesktopBinding TriggerButton(const char* name, int mouse, GA trigger) {
    DesktopBinding b{name, false, {}, {}};
    b.mouseButton = mouse;
    b.padAxis = trigger;
    return b;
}

bool AnyHeld(const std::vector<KeyCode>& keys) {
    return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return Input::GetKey(k); });
}
}  // namespace

const std::vector<DesktopBinding>& DesktopBindings::Table() {
    static const std::vector<DesktopBinding> table = {
        Axis("Horizontal", {K::D, K::RightArrow}, {K::A, K::LeftArrow}, GA::LeftX, 1),
        Axis("Vertical", {K::W, K::UpArrow}, {K::S, K::DownArrow}, GA::LeftY, -1),
        Axis("Horizontal_R", {}, {}, GA::RightX, 1),
        Axis("Vertical_R", {}, {}, GA::RightY, -1),
        MouseAxisBinding("Mouse X", MouseAxis::X),
        MouseAxisBinding("Mouse Y", MouseAxis::Y),
        TriggerButton("Fire", 0, GA::TriggerRight),
        TriggerButton("Aim", 1, GA::TriggerLeft),
        Button("Jump", {K::Space}, GB::A),
        Button("Sprint", {K::LeftShift}, GB::LeftStick),
        Button("Crouch", {K::C}, GB::B),
        Button("Jab", {K::Q}, GB::X),
        Button("Cross", {K::E}, GB::Y),
        Button("ShootRope", {K::R}, GB::RightShoulder),
        Button("Fly", {K::F}, GB::LeftShoulder),
        Button("Action", {K::T}, GB::DpadUp),
        Button("Laser", {K::Alpha1}, GB::DpadLeft),
        Button("Flame", {K::Alpha2}, GB::DpadRight),
        Button("Webthrow", {K::Alpha3}, GB::DpadDown),
        Button("Ballonthrow", {K::Alpha4}),
        Button("Bubblethrow", {K::Alpha5}),
        Button("SuperKick", {K::G}, GB::RightStick),
        Button("PropAction", {K::B}),
        Button("Reset", {K::Backspace}, GB::Back),
        Button("Walk", {K::LeftAlt}),
        // Vehicle guns' second weapon and the walking mech's quarter turns.
        Button("Fire2", {K::V}, GB::Count, 2),
        Button("TurnLeft", {K::Z}),
        Button("TurnRight", {K::X}),
    };
    return table;
}

void DesktopBindings::Publish() {
    for (const DesktopBinding& b : Table()) {
        // Count stands for "no pad axis".
        bool pad = b.padAxis != GamepadAxis::Count && Input::GamepadConnected();
        if (b.axis) {
            // Opposite keys cancel: D and A together give 1 - 1 = 0.
            float v = (AnyHeld(b.positive) ? 1.f : 0.f) - (AnyHeld(b.negative) ? 1.f : 0.f);
            if (pad) {
                float p = Input::GetGamepadAxis(b.padAxis) * b.padScale;
                // The stick wins only when it is past the dead zone and stronger than the keys.
                // With D held, a stick at -0.5 leaves the axis at 1; with no key, 0.1 is ignored
                // and 0.2 passes unscaled as 0.2.
                if (std::fabs(p) >= kStickDeadZone && std::fabs(p) > std::fabs(v)) v = p;
            }
            // Mouse motion replaces the value and is not limited to 1: 20 pixels in a frame give
            // 2.0.
            if (b.mouse == MouseAxis::X) v = Input::MouseDelta().x * kMouseSensitivity;
            if (b.mouse == MouseAxis::Y) v = Input::MouseDelta().y * kMouseSensitivity;
            Input::SetAxis(b.name, v, kSource);
        } else {
            // Any one input is enough to hold the button. A mouse button of -1 means none, since 0
            // is a real button.
            bool held = AnyHeld(b.positive) || (b.mouseButton >= 0 && Input::GetMouseButton(b.mouseButton)) ||
                        (b.padButton != GamepadButton::Count && Input::GetGamepadButton(b.padButton)) ||
                        (pad && Input::GetGamepadAxis(b.padAxis) > kTriggerThreshold);
            // Published on every call, held or not, so letting go of the input also releases the
            // named button.
            Input::SetButton(b.name, held, kSource);
        }
    }
}

void DesktopBindings::Unpublish() {
    for (const DesktopBinding& b : Table()) {
        if (b.axis)
            Input::RemoveAxis(b.name, kSource);
        else
            Input::RemoveButton(b.name, kSource);
    }
}

}  // namespace engine
