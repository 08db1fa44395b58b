#pragma once
// Smooth random wobble over game time, shared by the noise shakes.
#include "camera/effects/FractalNoise.h"
#include "engine/math/Types.h"

namespace Game::Character::Effects {

class SmoothRandom {
public:
    // Three smooth values sampled at game time x 0.01 x speed.
    static engine::Vec3 GetVector3(float speed);
    // The shared noise, made on first use.
    static FractalNoise& Get();
    // Drops the shared noise so the next use draws new tables (after reseeding the random source).
    static void Reset();
};

}  // namespace Game::Character::Effects
