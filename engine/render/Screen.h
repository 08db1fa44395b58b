#pragma once
// The size of the game's drawing area in pixels (origin bottom-left, y up). Headless runs keep the
// size the command line asks for, so screen-space maths works the same.
#include "engine/math/Types.h"

namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    // Set by the platform when the window opens or is resized.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // A point measured from the top-left (window events) into the game's bottom-left pixels.
    static Vec2 FromTopLeft(float x, float y);
    static bool Fullscreen();
    static void SetFullscreen(bool fullscreen);  // applied by the platform
    static bool VSync();
    static void SetVSync(bool on);  // applied by the platform
};

}  // namespace engine
