/*
 * Counts updates until a real-time deadline, then turns the count into a whole number and shows it
 * if the object has a Text.
 */
#include "core/FPSCounter.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

void FPSCounter::Start() { nextPeriod_ = engine::Time::RealtimeSinceStartup() + fpsMeasurePeriod; }

void FPSCounter::Update() {
    ++frames_;
    double now = engine::Time::RealtimeSinceStartup();
    if (now < nextPeriod_) return;
    // Divides by the nominal period, not the time measured: 33 frames at 0.5 seconds give 66.
    fps_ = fpsMeasurePeriod > 0.f ? static_cast<int>(static_cast<float>(frames_) / fpsMeasurePeriod) : 0;
    frames_ = 0;
    // Steps on from the old deadline, so a late frame does not shift the later ones.
    nextPeriod_ += fpsMeasurePeriod;
    if (auto* text = GetComponent<engine::Text>()) {
        try {
            text->text = fmt::format(fmt::runtime(display), fps_);
        } catch (const fmt::format_error& e) {
            engine::Log::Error("Bad frame-rate format '{}': {}", display, e.what());
            text->text = std::to_string(fps_);
        }
    }
}
