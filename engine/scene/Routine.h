#pragma once
// Timed routines as C++20 coroutines. A routine runs synchronously from its start until its
// first wait, then resumes in the phase its wait names:
//   co_await WaitSeconds(s)      game time (holds while the time scale is 0), after Update
//   co_await WaitRealSeconds(s)  real time, after Update
//   co_await NextFrame()         the next frame, after Update
//   co_await NextFixedStep()     after the next physics step
//   co_await EndOfFrame()        after drawing, at the end of this frame
//   co_await WaitUntil(pred)     after Update, once pred() holds
//   co_await OtherRoutine()      runs it to its end, then goes on
// Routines stop when their object is deactivated or destroyed, or when stopped by hand;
// disabling the behaviour stops nothing.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace engine {

class Behaviour;

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, NextFixedStep, EndOfFrame, Until };

namespace detail {
struct RoutineEntry;
}

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::RoutineEntry* entry = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool Valid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine from another routine runs it in place.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// Identifies a started routine so it can be stopped; reads as stopped once it has ended.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitSeconds(double s) { return {WaitKind::GameSeconds, s, {}}; }
inline detail::WaitAwaiter WaitRealSeconds(double s) { return {WaitKind::RealSeconds, s, {}}; }
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline detail::WaitAwaiter NextFixedStep() { return {WaitKind::NextFixedStep, 0, {}}; }
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) { return {WaitKind::Until, 0, std::move(pred)}; }

}  // namespace engine
