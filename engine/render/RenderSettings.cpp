/*
 * Keeps one program-wide fog, ambient and sky state, put back to defaults when the world resets,
 * and works out from it how much fog a distance gets.
 */
#include "engine/render/RenderSettings.h"

#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

RenderSettingsState& RenderSettings::Get() {
    static RenderSettingsState* s = [] {
        World::AddResetHook([] { RenderSettings::Reset(); });
        return new RenderSettingsState();
    }();
    return *s;
}

// Assigns in place, so references from Get stay valid.
void RenderSettings::Reset() { Get() = RenderSettingsState{}; }

float RenderSettings::FogFactor(float d) {
    const RenderSettingsState& s = Get();
    if (!s.fog) return 1;
    switch (s.fogMode) {
        case FogMode::Linear: {
            float span = s.fogEndDistance - s.fogStartDistance;
            // An empty or reversed range becomes a hard edge at the end distance, avoiding a
            // division by zero.
            if (span <= 0) return d < s.fogEndDistance ? 1.f : 0.f;
            return std::clamp((s.fogEndDistance - d) / span, 0.f, 1.f);
        }
        case FogMode::Exponential: return std::clamp(std::exp(-s.fogDensity * d), 0.f, 1.f);
        case FogMode::ExponentialSquared: {
            float x = s.fogDensity * d;
            return std::clamp(std::exp(-x * x), 0.f, 1.f);
        }
    }
    return 1;
}

}  // namespace engine
