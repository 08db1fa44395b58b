#pragma once
// The one seedable random source; a headless run with a seed repeats exactly.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();
    // Float in [min, max] (inclusive).
    static float Range(float min, float max);
    // Integer in [min, max) (exclusive max); min when max <= min.
    static int Range(int min, int max);
    // Integer in [min, max] (inclusive).
    static int RangeInclusive(int min, int max);
    // Float in [0, 1].
    static float Value();
    static bool Chance(float probability);
    static std::mt19937_64& Engine();
};

}  // namespace engine
