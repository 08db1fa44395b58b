/*
 * Samples one shared fractal noise along game time, so shakes with equal speed in the same frame
 * get the same wobble.
 */
#include "camera/effects/SmoothRandom.h"

#include "engine/scene/Time.h"

#include <memory>

namespace Game::Character::Effects {

namespace {
std::unique_ptr<FractalNoise>& Shared() {
    static std::unique_ptr<FractalNoise> noise;
    return noise;
}
}  // namespace

FractalNoise& SmoothRandom::Get() {
    auto& noise = Shared();
    if (!noise) noise = std::make_unique<FractalNoise>(1.27f, 2.04f, 8.36f);
    return *noise;
}

void SmoothRandom::Reset() { Shared().reset(); }

engine::Vec3 SmoothRandom::GetVector3(float speed) {
    // At speed 10 this advances 0.1 noise units per second.
    float t = static_cast<float>(engine::Time::Now()) * 0.01f * speed;
    FractalNoise& n = Get();
    // The axes read the same noise at separate fixed y values, so they do not move in step.
    return {n.HybridMultifractal(t, 15.73f, 0), n.HybridMultifractal(t, 63.94f, 0), n.HybridMultifractal(t, 0.2f, 0)};
}

}  // namespace Game::Character::Effects
