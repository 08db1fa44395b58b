#pragma once
// Locks and frees the pointer: the wanted state is applied every frame, the lock and unlock keys
// change it. The game preset turns the camera with the mouse while the pointer is locked.
#include "engine/input/KeyCode.h"
#include "core/SingletonRegistered.h"

namespace Game::Character {

class CursorLocking : public RegisteredSingleton<CursorLocking> {
public:
    static constexpr const char* kNotInitializedMessage = "CursorLocking is not initialized";

    // The wanted state; also written by Lock and Unlock.
    bool LockCursor = false;
    engine::KeyCode LockKey = engine::KeyCode::Tab;
    engine::KeyCode UnlockKey = engine::KeyCode::Escape;

    // The pointer is locked now (refreshed each frame by the registered component).
    static inline bool IsLocked = false;

    // Lock and hide the pointer; LockCursor = true on the registered component.
    static void Lock();
    // Free and show the pointer; LockCursor = false on the registered component.
    static void Unlock();

    void Update() override;
    // The pointer state is no longer tracked.
    void OnDestroy() override { IsLocked = false; }
};

}  // namespace Game::Character
