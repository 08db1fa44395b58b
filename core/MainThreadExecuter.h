#pragma once
// The one place where other threads meet the game: callbacks queued from any thread run on the
// main thread, at most RunsPerFrame a frame, in queue order. One executer lives for the whole
// process; a copy made by a later scene removes itself.
#include "engine/scene/Behaviour.h"

#include <functional>

class MainThreadExecuter : public engine::Behaviour {
public:
    using Runnable = std::function<void()>;

    int RunsPerFrame = 5;

    // The registered executer, or none before one was created (main thread only).
    static MainThreadExecuter* Instance();

    // Queues a callback; safe from any thread. The queue belongs to the process, so work handed
    // over before the executer exists (or between scenes) waits instead of being lost.
    static void Run(Runnable runnable);

    // Callbacks waiting to run.
    static size_t Pending();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
