#pragma once
// A low-rate timer: its owner advances it once per physics step (a few owners once per frame) and
// the callback runs once per period. The countdown starts at 0, so the first advance runs it.
#include "engine/scene/Time.h"

#include <functional>

class SlowUpdateProc {
public:
    using SlowUpdateDelegate = std::function<void()>;

    SlowUpdateProc(SlowUpdateDelegate callback, float period);

    // Advances by the step time of the current update. Nothing happens while the game is paused
    // (time scale 0), also for owners that advance per frame. Inline: hundreds of owners advance
    // every step and the callback is rarely due.
    void ProceedOnFixedUpdate() {
        if (engine::Time::TimeScale() <= 0.0) return;
        if (countdown_ <= 0.f) Run();
        const auto step = static_cast<float>(engine::Time::DeltaTime());
        countdown_ -= step;
        sinceLastRun_ += step;
    }

    // The time since the previous run when read inside the callback (the period at the first
    // run); outside the callback, the time since the last run. Measured from the advanced step
    // times, so it stays right when the step does not divide the period.
    float DeltaTime() const { return sinceLastRun_; }

    // The new period counts from the next run on; the running wait is left as it is.
    void SetUpdateTime(float period) { period_ = period; }
    float UpdateTime() const { return period_; }

private:
    void Run();

    SlowUpdateDelegate callback_;
    float period_;
    float countdown_ = 0.f;
    float sinceLastRun_;
};
