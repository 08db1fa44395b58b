/*
 * Drives the pointer's lock and visibility from one wanted flag. Lock and Unlock also write that
 * flag on the registered instance, because the next Update would otherwise undo a call made from
 * elsewhere.
 */
#include "camera/extras/CursorLocking.h"

#include "camera/extras/Compatibility.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"

namespace Game::Character {

void CursorLocking::Lock() {
    Compatibility::LockCursor(true);
    Compatibility::SetCursorVisible(false);
    if (CursorLocking* c = TryInstance()) c->LockCursor = true;
}

void CursorLocking::Unlock() {
    Compatibility::LockCursor(false);
    Compatibility::SetCursorVisible(true);
    if (CursorLocking* c = TryInstance()) c->LockCursor = false;
}

void CursorLocking::Update() {
    if (LockCursor)
        Lock();
    else
        Unlock();
    // Read before the keys are handled, so a key press reaches IsLocked in the next frame.
    IsLocked = Compatibility::IsCursorLocked();
    if (engine::Input::GetKeyDown(LockKey)) Lock();
    if (engine::Input::GetKeyDown(UnlockKey)) Unlock();
    if (!IsLocked) Compatibility::SetCursorVisible(true);
}

}  // namespace Game::Character
