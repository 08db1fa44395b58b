#include "core/SlowUpdateProc.h"

#include "engine/scene/Time.h"

#include <utility>

SlowUpdateProc::SlowUpdateProc(SlowUpdateDelegate callback, float period)
    : callback_(std::move(callback)), period_(period), sinceLastRun_(period) {}

void SlowUpdateProc::ProceedOnFixedUpdate() {
    if (engine::Time::TimeScale() <= 0.0) return;
    if (countdown_ <= 0.f) {
        // A throwing callback leaves the countdown due, so it is tried again at the next advance.
        if (callback_) callback_();
        countdown_ += period_;
        sinceLastRun_ = 0.f;
    }
    const auto step = static_cast<float>(engine::Time::DeltaTime());
    countdown_ -= step;
    sinceLastRun_ += step;
}
