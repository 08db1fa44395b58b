#include "core/SlowUpdateProc.h"

#include <utility>

SlowUpdateProc::SlowUpdateProc(SlowUpdateDelegate callback, float period)
    : callback_(std::move(callback)), period_(period), sinceLastRun_(period) {}

void SlowUpdateProc::Run() {
    // A throwing callback leaves the countdown due, so it is tried again at the next advance.
    if (callback_) callback_();
    countdown_ += period_;
    sinceLastRun_ = 0.f;
}
