#include "camera/effects/FractalNoise.h"
#include "camera/effects/Perlin.h"
#include "camera/effects/Spring.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace Game::Character::Effects;

TEST(CameraNoise, FiniteAndBoundedForTenThousandSeeds) {
    for (uint64_t seed = 0; seed < 10000; ++seed) {
        engine::Random::Seed(seed);
        FractalNoise noise(1.27f, 2.04f, 8.36f);
        for (float t : {0.f, 0.013f, 0.5f, 3.7f, 41.2f}) {
            for (float y : {15.73f, 63.94f, 0.2f}) {
                float v = noise.HybridMultifractal(t, y, 0);
                ASSERT_TRUE(std::isfinite(v)) << "seed " << seed << " t " << t;
                ASSERT_LT(std::abs(v), 10.f) << "seed " << seed;
            }
        }
    }
}

TEST(CameraNoise, ZeroGradientIsDrawnAgain) {
    // A source that first returns 256 for every draw: every component (r - 256) / 256 is 0, so
    // the first gradient drawn is the zero vector, which normalising would turn into NaN.
    int calls = 0;
    Perlin perlin([&](int max) {
        ++calls;
        if (calls <= 5) return max / 2;
        return (calls * 7919) % max;
    });
    // Cell centres along a whole lattice row reach every gradient, the first one included.
    for (int x = 0; x < 256; ++x)
        for (float y : {0.5f, 1.5f}) ASSERT_TRUE(std::isfinite(perlin.Noise(x + 0.5f, y))) << x << "," << y;
}

TEST(CameraNoise, SameSeedSameNoiseAndSmallStepsChangeLittle) {
    engine::Random::Seed(42);
    FractalNoise a(1.27f, 2.04f, 8.36f);
    engine::Random::Seed(42);
    FractalNoise b(1.27f, 2.04f, 8.36f);
    float prev = a.HybridMultifractal(0.1f, 0.2f, 0);
    for (float t = 0.1f; t < 0.2f; t += 0.0001f) {
        float v = a.HybridMultifractal(t, 0.2f, 0);
        EXPECT_EQ(v, b.HybridMultifractal(t, 0.2f, 0));
        EXPECT_LT(std::abs(v - prev), 0.05f) << t;
        prev = v;
    }
}

TEST(CameraSpring, SemiImplicitEulerStepsAndImpulses) {
    Spring s;
    s.Setup(2, 1, 8, 1);
    // force = -8*1 - 0 = -8; a = -4; v = -0.4; d = 1 - 0.04 = 0.96.
    EXPECT_NEAR(s.Calculate(0.1f), 0.96f, 1e-6f);
    EXPECT_NEAR(s.velocity, -0.4f, 1e-6f);
    // force = -7.68 + 0.4 = -7.28; a = -3.64; v = -0.764; d = 0.96 - 0.0764.
    EXPECT_NEAR(s.Calculate(0.1f), 0.8836f, 1e-5f);
    s.AddForce(3);
    EXPECT_NEAR(s.velocity, 2.236f, 1e-5f);  // not divided by the mass

    Spring massless;
    massless.Setup(0, 0.5f, 8, 1);
    massless.AddForce(2);
    EXPECT_EQ(massless.Calculate(0.1f), 0.5f);
}

}  // namespace
