#pragma once
// Clocks of the frame loop. Inside a physics step, DeltaTime() is the fixed step.
#include <cstdint>

namespace engine {

namespace detail {
// What the clocks read. Behaviours read them on every step, so they are read inline from here;
// the world advances them and starts them over whenever it is made anew (one world at a time).
struct Clock {
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double timeScale = 1;
    double time = 0;
    double fixedTime = 0;
    double levelLoadTime = 0;
    double realtime = 0;
    double maximumDeltaTime = 1.0 / 3.0;
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;
    bool inFixed = false;
};
inline Clock frameClock;
}  // namespace detail

class Time {
public:
    // scaled frame time (the fixed step inside a physics step)
    static double DeltaTime() { return detail::frameClock.deltaTime; }
    static double UnscaledDeltaTime() { return detail::frameClock.unscaledDeltaTime; }
    static double FixedDeltaTime() { return detail::frameClock.fixedDeltaTime; }  // 0.02 s
    static void SetFixedDeltaTime(double dt);
    static double TimeScale() { return detail::frameClock.timeScale; }
    static void SetTimeScale(double scale);
    // game time in seconds (fixed time inside a physics step)
    static double Now() {
        const detail::Clock& k = detail::frameClock;
        return k.inFixed ? k.fixedTime : k.time;
    }
    static double FixedTime() { return detail::frameClock.fixedTime; }
    static double TimeSinceLevelLoad() { return Now() - detail::frameClock.levelLoadTime; }
    static double RealtimeSinceStartup() { return detail::frameClock.realtime; }
    static double UnscaledTime() { return detail::frameClock.realtime; }
    static int64_t FrameCount() { return detail::frameClock.frameCount; }
    static int64_t FixedStepCount() { return detail::frameClock.fixedStepCount; }
    static bool InFixedStep() { return detail::frameClock.inFixed; }
    // The longest scaled frame time taken into account (caps physics steps per frame).
    static double MaximumDeltaTime() { return detail::frameClock.maximumDeltaTime; }
    static void SetMaximumDeltaTime(double dt);
};

}  // namespace engine
