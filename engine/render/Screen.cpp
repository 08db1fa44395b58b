/*
 * Holds the drawing area's size, dpi and window flags as process-wide values; the setters only
 * store them.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
int g_width = 1280, g_height = 720;
float g_dpi = 96;
bool g_fullscreen = false, g_vsync = true;
}  // namespace

int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }
float Screen::Dpi() { return g_dpi; }
// Clamped to at least 1, so dividing by width or height stays defined.
void Screen::SetSize(int width, int height) {
    g_width = std::max(1, width);
    g_height = std::max(1, height);
}
void Screen::SetDpi(float dpi) { g_dpi = dpi > 0 ? dpi : 96; }
// With a height of 720, y = 20 from the top becomes 700.
Vec2 Screen::FromTopLeft(float x, float y) { return {x, static_cast<float>(g_height) - y}; }
bool Screen::Fullscreen() { return g_fullscreen; }
void Screen::SetFullscreen(bool fullscreen) { g_fullscreen = fullscreen; }
bool Screen::VSync() { return g_vsync; }
void Screen::SetVSync(bool on) { g_vsync = on; }

}  // namespace engine
