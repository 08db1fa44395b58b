/*
 * Combines a visibility flag kept here with the input system's lock state: the cursor counts as
 * visible only while the flag is set and the pointer is not locked.
 */
#include "camera/extras/Compatibility.h"

#include "engine/input/Input.h"

namespace Game::Character {

namespace {
bool g_visible = true;
}

void Compatibility::SetCursorVisible(bool visible) {
    g_visible = visible;
}
bool Compatibility::CursorVisible() {
    return g_visible && !engine::Input::CursorLocked();
}
void Compatibility::LockCursor(bool lock) {
    engine::Input::SetCursorLocked(lock);
}
bool Compatibility::IsCursorLocked() {
    return engine::Input::CursorLocked();
}

}  // namespace Game::Character
