#pragma once
// Everything the game reads as input, on the main thread.
//
// Virtual axes and buttons: named values that on-screen widgets, the desktop bindings and scripted
// players publish and that any code reads by name. Several sources may publish one name: an axis
// reads the value of largest magnitude, a button is held while any source holds it. An unpublished
// name reads 0 or false.
//
// Edges ("down this frame", "up this frame") belong to a frame: a change made between frames (the
// platform's event pump, frame hooks) shows during the next frame; a change made during a frame
// shows during the following one, so every reader sees each edge for one whole frame.
//
// Hardware state (keys, mouse, touches, gamepad) is fed by the platform, or by tests.
#include "engine/input/KeyCode.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Touch {
    int fingerId = 0;
    Vec2 position{0.f};       // pixels, origin bottom-left
    Vec2 deltaPosition{0.f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Who publishes a value; each source's value is kept apart. 0 is the default source.
    using Source = uintptr_t;
    static constexpr Source kDefaultSource = 0;

    // --- virtual axes ---
    // Registering a taken name keeps its values (a second widget shares the axis).
    static void RegisterAxis(const std::string& name, Source source = kDefaultSource);
    static bool AxisExists(const std::string& name);
    // Removes this source's value; the name is unpublished when no source is left.
    static void RemoveAxis(const std::string& name, Source source = kDefaultSource);
    // Publishes (registering when needed).
    static void SetAxis(const std::string& name, float value, Source source = kDefaultSource);
    static float GetAxis(const std::string& name);

    // --- virtual buttons ---
    static void RegisterButton(const std::string& name, Source source = kDefaultSource);
    static bool ButtonExists(const std::string& name);
    // A holding source that is removed releases its hold (an up edge when it was the last).
    static void RemoveButton(const std::string& name, Source source = kDefaultSource);
    static void SetButtonDown(const std::string& name, Source source = kDefaultSource);
    static void SetButtonUp(const std::string& name, Source source = kDefaultSource);
    static void SetButton(const std::string& name, bool held, Source source = kDefaultSource);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);

    // --- keys ---
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
    static const char* KeyName(KeyCode key);

    // --- mouse (pixels, origin bottom-left) ---
    static Vec2 MousePosition();
    // Motion since the previous frame, y up.
    static Vec2 MouseDelta();
    static float MouseScrollDelta();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Relative mode: the pointer is hidden and held by the window (mouse look).
    static bool CursorLocked();
    static void SetCursorLocked(bool locked);

    // --- touches ---
    static int TouchCount();
    // The i-th current touch (0 <= i < TouchCount()).
    static const Touch& GetTouch(int index);
    // A touch screen was seen; until then the left mouse button acts as finger 0.
    static bool TouchSupported();
    static void SetMouseAsTouch(bool enabled);
    static void SetTouchSupported(bool supported);

    // --- gamepad (the first connected one) ---
    static bool GamepadConnected();
    static float GetGamepadAxis(GamepadAxis axis);  // sticks -1..1 (y down as the device says), triggers 0..1
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);

    // --- feeding (the platform's event pump, tests) ---
    // Starts a new frame of hardware input: clears motion deltas and ended touches.
    static void BeginFrame();
    static void FeedKey(KeyCode key, bool down);
    static void FeedMouseMove(Vec2 position);
    // Relative motion (used when the cursor is locked and the position does not move).
    static void FeedMouseMotion(Vec2 delta);
    static void FeedMouseButton(int button, bool down);
    static void FeedMouseWheel(float delta);
    static void FeedTouch(int fingerId, TouchPhase phase, Vec2 position);
    static void FeedGamepadConnected(bool connected);
    static void FeedGamepadAxis(GamepadAxis axis, float value);
    static void FeedGamepadButton(GamepadButton button, bool down);
    // Releases every key, button and touch (focus lost).
    static void ReleaseAll();

    // Forgets everything (tests).
    static void Reset();
};

}  // namespace engine
