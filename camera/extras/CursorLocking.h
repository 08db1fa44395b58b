#pragma once
// Locks and frees the pointer: the wanted state is applied every frame, the lock and unlock keys
// change it. The game preset turns the camera with the mouse while the pointer is locked.
#include "engine/input/KeyCode.h"
#include "engine/scene/Behaviour.h"

namespace Game::Character {

class CursorLocking : public engine::Behaviour {
public:
    // The wanted state; also written by Lock and Unlock.
    bool LockCursor = false;
    engine::KeyCode LockKey = engine::KeyCode::Tab;
    engine::KeyCode UnlockKey = engine::KeyCode::Escape;

    // The pointer is locked now (refreshed each frame by the registered component).
    static inline bool IsLocked = false;
    static CursorLocking* Registered();

    // Lock and hide the pointer; LockCursor = true on the registered component.
    static void Lock();
    // Free and show the pointer; LockCursor = false on the registered component.
    static void Unlock();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Game::Character
