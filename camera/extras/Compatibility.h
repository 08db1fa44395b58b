#pragma once
// Pointer state of the platform: locked (relative mouse, hidden) or free.
namespace Game::Character {

class Compatibility {
public:
    static void SetCursorVisible(bool visible);
    static bool CursorVisible();
    // Locked when `lock`; otherwise free (on a desktop the pointer may leave the window).
    static void LockCursor(bool lock);
    static bool IsCursorLocked();
};

}  // namespace Game::Character
