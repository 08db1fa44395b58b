#include "camera/extras/CursorLocking.h"

#include "camera/extras/Compatibility.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"

namespace Game::Character {

namespace {
engine::Weak<CursorLocking>& Slot() {
    static engine::Weak<CursorLocking> slot;
    return slot;
}
}  // namespace

CursorLocking* CursorLocking::Registered() { return Slot().Get(); }

void CursorLocking::Lock() {
    Compatibility::LockCursor(true);
    Compatibility::SetCursorVisible(false);
    if (CursorLocking* c = Registered()) c->LockCursor = true;
}

void CursorLocking::Unlock() {
    Compatibility::LockCursor(false);
    Compatibility::SetCursorVisible(true);
    if (CursorLocking* c = Registered()) c->LockCursor = false;
}

void CursorLocking::Awake() { Slot() = this; }

void CursorLocking::OnDestroy() {
    if (Slot().Get() == this) Slot().Reset();
    IsLocked = false;
}

void CursorLocking::Update() {
    if (LockCursor)
        Lock();
    else
        Unlock();
    IsLocked = Compatibility::IsCursorLocked();
    if (engine::Input::GetKeyDown(LockKey)) Lock();
    if (engine::Input::GetKeyDown(UnlockKey)) Unlock();
    if (!IsLocked) Compatibility::SetCursorVisible(true);
}

}  // namespace Game::Character
