/*
 * Draws every random value from one shared 64-bit Mersenne Twister, so each draw shifts all later
 * ones and a repeatable run needs the same calls in the same order.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t g_seed = 12345;
std::mt19937_64 g_engine{g_seed};

// Uniform in [0, 1) from 53 bits; independent of the standard library's distributions,
// so sequences repeat across library versions.
double Unit() { return static_cast<double>(g_engine() >> 11) * (1.0 / 9007199254740992.0); }
}  // namespace

void Random::Seed(uint64_t seed) {
    g_seed = seed;
    g_engine.seed(seed);
}

uint64_t Random::CurrentSeed() { return g_seed; }

// The top 24 bits over 2^24 - 1, so both 0 and exactly 1 can occur.
float Random::Value() { return static_cast<float>(g_engine() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow an int. For -2 and 3 the span is 5, and a
    // draw of 0.99 gives -2 + 4 = 2.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Unit() * static_cast<double>(span)));
}

int Random::RangeInclusive(int min, int max) {
    if (max < min) return min;
    return Range(min, max + 1);
}

// Unit stays below 1, so p = 1 always succeeds and p = 0 never does.
bool Random::Chance(float p) { return Unit() < p; }

std::mt19937_64& Random::Engine() { return g_engine; }

}  // namespace engine
