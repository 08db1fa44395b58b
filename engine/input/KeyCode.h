/*
 * Defines the enums that Input uses as array indices. Their values are therefore consecutive from
 * 0, and each closing Count gives the array size and the bound for range checks.
 */
#pragma once
// Keyboard keys, mouse buttons and gamepad controls, independent of the windowing library.
#include <cstdint>

namespace engine {

// Input::KeyName looks its text up by position, so a key added or moved here needs the same change
// in that table.
enum class KeyCode : uint16_t {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadEnter,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, Comma, Period, Slash, Semicolon, Quote, LeftBracket, RightBracket, Backslash, BackQuote,
    Count
};

// The values are the plain button numbers that Input's mouse functions take.
enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2, Count = 3 };

// Laid out as SDL's game-controller mapping names them.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class GamepadButton : uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

// Ended and Canceled are both final: Input::BeginFrame drops touches in either phase.
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

}  // namespace engine
