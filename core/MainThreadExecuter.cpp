/*
 * Carries callables from other threads to the engine's update loop. Run appends to a process-wide
 * queue under a lock, and the registered instance's Update takes them off in arrival order, up to
 * RunsPerFrame per call. The queue is separate from the instance, so work queued while none is
 * registered waits for one. Awake keeps the first instance across scene loads and destroys the
 * object of a later one.
 */
#include "core/MainThreadExecuter.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <deque>
#include <mutex>
#include <utility>

namespace {
struct Queue {
    std::mutex lock;
    std::deque<MainThreadExecuter::Runnable> runnables;
};

// Built on first use, so the reset hook below does not depend on static initialisation order.
Queue& TheQueue() {
    static Queue q;
    return q;
}

engine::Weak<MainThreadExecuter>& Registered() {
    static engine::Weak<MainThreadExecuter> instance;
    return instance;
}

// A world reset ends the "process" for tests: drop whatever is still queued.
const bool g_resetHook = [] {
    engine::World::AddResetHook([] {
        std::lock_guard<std::mutex> guard(TheQueue().lock);
        TheQueue().runnables.clear();
    });
    return true;
}();
}  // namespace

MainThreadExecuter* MainThreadExecuter::Instance() {
    return Registered().Get();
}

void MainThreadExecuter::Run(Runnable runnable) {
    if (!runnable) return;
    std::lock_guard<std::mutex> guard(TheQueue().lock);
    TheQueue().runnables.push_back(std::move(runnable));
}

size_t MainThreadExecuter::Pending() {
    std::lock_guard<std::mutex> guard(TheQueue().lock);
    return TheQueue().runnables.size();
}

void MainThreadExecuter::Awake() {
    if (Registered() && Registered().Get() != this) {
        engine::World::Get().Destroy(&gameObject());
        return;
    }
    Registered() = this;
    engine::World::Get().DontDestroyOnLoad(&gameObject());
}

void MainThreadExecuter::Update() {
    // A duplicate must not drain the queue as well, or more than RunsPerFrame callables could run
    // in a frame.
    if (Registered().Get() != this) return;
    for (int i = 0; i < RunsPerFrame; ++i) {
        Runnable next;
        {
            std::lock_guard<std::mutex> guard(TheQueue().lock);
            if (TheQueue().runnables.empty()) return;
            next = std::move(TheQueue().runnables.front());
            TheQueue().runnables.pop_front();
        }
        // Runs outside the lock, so a callback may queue more work (it waits for a later slot).
        next();
    }
}

void MainThreadExecuter::OnDestroy() {
    // The check keeps a duplicate's destruction from clearing the real registration.
    if (Registered().Get() == this) Registered().Reset();
}
