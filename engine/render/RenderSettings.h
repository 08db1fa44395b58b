#pragma once
// Scene-wide lighting: ambient light, fog and the procedural sky. Game code drives these at run
// time (the day-night cycle, underwater fog). Reset with the world.
#include "engine/render/Color.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettingsState {
    Color ambientLight{0.38f, 0.40f, 0.45f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.60f, 0.68f, 0.78f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    float fogDensity = 0.01f;
    // The sky: zenith, horizon and below-horizon colours, and the sun disc.
    Color skyTopColor{0.23f, 0.45f, 0.80f, 1};
    Color skyHorizonColor{0.70f, 0.80f, 0.92f, 1};
    Color skyGroundColor{0.35f, 0.34f, 0.32f, 1};
    float sunSize = 0.04f;
    float skyRotation = 0;  // degrees about Y
};

class RenderSettings {
public:
    static RenderSettingsState& Get();
    static void Reset();
    // Fog factor at a distance: 1 is no fog, 0 full fog colour.
    static float FogFactor(float distance);
};

}  // namespace engine
