#pragma once
// Clocks of the frame loop. Inside a physics step, DeltaTime() is the fixed step.
#include <cstdint>

namespace engine {

class Time {
public:
    static double DeltaTime();          // scaled frame time (the fixed step inside a physics step)
    static double UnscaledDeltaTime();
    static double FixedDeltaTime();     // 0.02 s
    static void SetFixedDeltaTime(double dt);
    static double TimeScale();
    static void SetTimeScale(double scale);
    static double Now();                // game time in seconds (fixed time inside a physics step)
    static double FixedTime();
    static double TimeSinceLevelLoad();
    static double RealtimeSinceStartup();
    static double UnscaledTime();
    static int64_t FrameCount();
    static int64_t FixedStepCount();
    static bool InFixedStep();
    // The longest scaled frame time taken into account (caps physics steps per frame).
    static double MaximumDeltaTime();
    static void SetMaximumDeltaTime(double dt);
};

}  // namespace engine
