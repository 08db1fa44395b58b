// Scalar helpers: hand-worked tables with the original engine's results.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/math/Scalar.h"

namespace engine::math {
namespace {

struct Case3 {
    float a, b, c, expected;
};
struct Case2 {
    float a, b, expected;
};

TEST(MathScalar, Constants) {
    EXPECT_FLOAT_EQ(Deg2Rad * 180.f, PI);
    EXPECT_FLOAT_EQ(Rad2Deg * PI, 180.f);
    EXPECT_FLOAT_EQ(Deg2Rad * Rad2Deg, 1.f);
    EXPECT_GT(Epsilon, 0.f);
    EXPECT_EQ(Epsilon, std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(std::isinf(Infinity));
}

TEST(MathScalar, Clamp) {
    EXPECT_EQ(Clamp(5.f, 0.f, 1.f), 1.f);
    EXPECT_EQ(Clamp(-5.f, 0.f, 1.f), 0.f);
    EXPECT_EQ(Clamp(0.25f, 0.f, 1.f), 0.25f);
    EXPECT_EQ(Clamp(0.25f, 0, 1), 0.25f);  // float clamp with int bounds
    EXPECT_EQ(Clamp(7, 0, 5), 5);          // int clamp
    EXPECT_EQ(Clamp(-7, 0, 5), 0);
    EXPECT_EQ(Clamp(2.5, 0.0, 1.0), 1.0);  // double clamp
    EXPECT_EQ(Clamp(1, 0.5f, 1.5f), 1.f);  // float bounds are not truncated
    EXPECT_EQ(Clamp(0, 0.5f, 1.5f), 0.5f);
    static_assert(std::is_same_v<decltype(Clamp(7, 0, 5)), int>);
    static_assert(std::is_same_v<decltype(Clamp(0.5f, 0, 1)), float>);
    static_assert(Clamp(3, 0, 2) == 2 && Clamp01(2.f) == 1.f);  // usable in constant expressions
    // min above max: below min gives min, otherwise above max gives max (the original's order).
    EXPECT_EQ(Clamp(0.5f, 1.f, 0.f), 1.f);
    EXPECT_EQ(Clamp(2.f, 1.f, 0.f), 0.f);
    EXPECT_EQ(Clamp01(1.5f), 1.f);
    EXPECT_EQ(Clamp01(-0.5f), 0.f);
    EXPECT_EQ(Clamp01(0.75f), 0.75f);
}

TEST(MathScalar, LerpClampsAndUnclampedExtrapolates) {
    const Case3 lerp[] = {
        {0, 10, 0, 0},   {0, 10, 1, 10},    {0, 10, 0.5f, 5}, {0, 10, 2, 10},
        {0, 10, -1, 0},  {10, 0, 0.25f, 7.5f}, {-4, 4, 0.75f, 2}, {3, 3, 0.6f, 3},
    };
    for (const auto& c : lerp) EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
    const Case3 unclamped[] = {{0, 10, 2, 20}, {0, 10, -1, -10}, {10, 0, 1.5f, -5}, {0, 10, 0.5f, 5}};
    for (const auto& c : unclamped) EXPECT_FLOAT_EQ(LerpUnclamped(c.a, c.b, c.c), c.expected);
}

TEST(MathScalar, InverseLerp) {
    const Case3 cases[] = {
        {0, 10, 5, 0.5f}, {0, 10, 15, 1}, {0, 10, -5, 0}, {10, 0, 2.5f, 0.75f}, {3, 3, 3, 0}, {3, 3, 100, 0},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(InverseLerp(c.a, c.b, c.c), c.expected);
}

TEST(MathScalar, RepeatIncludingNegatives) {
    const Case2 cases[] = {
        {0, 3, 0},       {1, 3, 1},     {3, 3, 0},        {4, 3, 1},    {7.5f, 2.5f, 0},
        {-1, 3, 2},      {-3, 3, 0},    {-4, 3, 2},       {-0.5f, 1, 0.5f}, {370, 360, 10},
        {-10, 360, 350}, {720, 360, 0}, {-725, 360, 355},
    };
    for (const auto& c : cases) EXPECT_NEAR(Repeat(c.a, c.b), c.expected, 1e-4f) << c.a << " " << c.b;
    EXPECT_EQ(Repeat(5.f, 0.f), 0.f);  // degenerate length
    EXPECT_EQ(Repeat(5.f, -2.f), 0.f);
}

TEST(MathScalar, PingPong) {
    const Case2 cases[] = {
        {0, 2, 0}, {0.5f, 2, 0.5f}, {1, 2, 1},  {2, 2, 2},   {2.5f, 2, 1.5f}, {3, 2, 1},
        {4, 2, 0}, {5, 2, 1},       {6, 2, 2},  {-1, 2, 1},  {-3, 2, 1},      {-2, 2, 2},
    };
    for (const auto& c : cases) EXPECT_NEAR(PingPong(c.a, c.b), c.expected, 1e-5f) << c.a << " " << c.b;
    EXPECT_EQ(PingPong(3.f, 0.f), 0.f);
}

TEST(MathScalar, DeltaAngleWraps) {
    // DeltaAngle(current, target): the shortest signed turn in (-180, 180].
    const Case2 cases[] = {
        {0, 90, 90},     {90, 0, -90},    {10, 350, -20},  {350, 10, 20},  {0, 180, 180},
        {180, 0, 180},   {0, 181, -179},  {0, 179, 179},   {0, 540, 180},  {0, -190, 170},
        {720, 10, 10},   {-350, 10, 0},   {45, 45, 0},     {0, 360, 0},    {1080, -1080, 0},
        {-90, 90, 180},  {270, -90, 0},   {359, 1, 2},     {1, 359, -2},
    };
    for (const auto& c : cases) EXPECT_NEAR(DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
}

TEST(MathScalar, LerpAngleAcross360) {
    const Case3 cases[] = {
        {350, 10, 0.5f, 360},   // the result is not wrapped
        {10, 350, 0.5f, 0},
        {350, 10, 0.25f, 355},
        {0, 270, 0.5f, -45},    // shorter way is -90
        {350, 10, 2, 370},      // t clamped to 1
        {350, 10, -1, 350},     // t clamped to 0
        {0, 90, 0.5f, 45},
        {170, -170, 0.5f, 180},
    };
    for (const auto& c : cases) EXPECT_NEAR(LerpAngle(c.a, c.b, c.c), c.expected, 1e-4f) << c.a << " " << c.b << " " << c.c;
}

TEST(MathScalar, MoveTowards) {
    const Case3 cases[] = {
        {0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, 10, 10, 10}, {0, 10, -2, -2},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(MoveTowards(c.a, c.b, c.c), c.expected);
}

TEST(MathScalar, MoveTowardsAngle) {
    const Case3 cases[] = {
        {350, 10, 5, 355},   // the short way, not wrapped
        {350, 10, 30, 10},   // within reach: the target as given
        {10, 350, 5, 5},
        {0, 270, 10, -10},
        {0, 90, 100, 90},
        {0, 720, 5, 720},    // zero difference: the target as given
    };
    for (const auto& c : cases) EXPECT_NEAR(MoveTowardsAngle(c.a, c.b, c.c), c.expected, 1e-4f) << c.a << " " << c.b;
}

TEST(MathScalar, SmoothStep) {
    const Case3 cases[] = {
        {0, 1, 0, 0}, {0, 1, 1, 1}, {0, 1, 0.5f, 0.5f}, {0, 1, 0.25f, 0.15625f}, {0, 1, 0.75f, 0.84375f},
        {10, 20, 0.5f, 15}, {0, 1, 2, 1}, {0, 1, -1, 0}, {0, 100, 0.1f, 2.8f},
    };
    for (const auto& c : cases) EXPECT_NEAR(SmoothStep(c.a, c.b, c.c), c.expected, 1e-5f) << c.c;
}

// Hand-worked with the formula (omega = 2/T, x = omega dt, e = 1/(1 + x + 0.48x^2 + 0.235x^3)):
// T = 1, dt = 0.1: omega = 2, x = 0.2, e = 1/1.22108 = 0.8189472.
// Step 1 from 0 toward 10: c = -10, temp = (0 + 2(-10))0.1 = -2, v = (0 + 4)e = 3.275789,
// result = 10 + (-10 - 2)e = 0.172634.
TEST(MathScalar, SmoothDampFirstSteps) {
    float v = 0.f;
    float x = 0.f;
    const float expectedPos[] = {0.17263406f, 0.61055765f, 1.21204896f};
    const float expectedVel[] = {3.27578865f, 5.36539563f, 6.59096328f};
    for (int i = 0; i < 3; ++i) {
        x = SmoothDamp(x, 10.f, v, 1.f, 0.1f);
        EXPECT_NEAR(x, expectedPos[i], 2e-5f) << "step " << i;
        EXPECT_NEAR(v, expectedVel[i], 2e-5f) << "step " << i;
    }
    // The full form with an infinite speed limit is the same.
    float v2 = 0.f;
    EXPECT_FLOAT_EQ(SmoothDamp(0.f, 10.f, v2, 1.f, Infinity, 0.1f), expectedPos[0]);
    EXPECT_FLOAT_EQ(v2, expectedVel[0]);
}

TEST(MathScalar, SmoothDampMaxSpeedAndOvershoot) {
    // maxSpeed 2, T 1: the change is limited to 2, so the step aims at 2:
    // temp = (0 + 2(-2))0.1 = -0.4, v = 0.8e = 0.655158, result = 2 - 2.4e = 0.034527.
    float v = 0.f;
    float x = SmoothDamp(0.f, 10.f, v, 1.f, 2.f, 0.1f);
    EXPECT_NEAR(x, 0.03452681f, 1e-6f);
    EXPECT_NEAR(v, 0.65515773f, 1e-6f);

    // A large velocity would carry it past the target: clamped to the target, velocity 0.
    v = 100.f;
    x = SmoothDamp(9.99f, 10.f, v, 1.f, 0.1f);
    EXPECT_EQ(x, 10.f);
    EXPECT_EQ(v, 0.f);
    v = -100.f;
    x = SmoothDamp(-9.99f, -10.f, v, 1.f, 0.1f);
    EXPECT_EQ(x, -10.f);
    EXPECT_EQ(v, 0.f);

    // Toward a lower target: 5 -> 0, T 0.5, dt 0.02.
    v = 0.f;
    x = SmoothDamp(5.f, 0.f, v, 0.5f, 0.02f);
    EXPECT_NEAR(x, 4.98526430f, 1e-5f);
    EXPECT_NEAR(v, -1.47711535f, 1e-5f);

    // At the target: stays, velocity 0 (no 0/0).
    v = 0.f;
    EXPECT_EQ(SmoothDamp(3.f, 3.f, v, 0.3f, 0.02f), 3.f);
    EXPECT_EQ(v, 0.f);
    // Paused frame (dt 0): nothing changes, no NaN.
    v = 1.5f;
    EXPECT_EQ(SmoothDamp(3.f, 3.f, v, 0.3f, 0.f), 3.f);
    EXPECT_EQ(v, 1.5f);
    EXPECT_EQ(SmoothDamp(1.f, 3.f, v, 0.3f, 0.f), 1.f);
    EXPECT_EQ(v, 1.5f);
    // Smooth time 0 acts as 0.0001.
    v = 0.f;
    x = SmoothDamp(0.f, 10.f, v, 0.f, 0.02f);
    EXPECT_NEAR(x, 9.99973474f, 1e-4f);
}

TEST(MathScalar, SmoothDampConverges) {
    float v = 0.f;
    float x = 0.f;
    for (int i = 0; i < 200; ++i) x = SmoothDamp(x, 1.f, v, 0.3f, 1.f / 60.f);
    EXPECT_NEAR(x, 1.f, 1e-4f);
    EXPECT_LE(x, 1.f);  // critically damped: never past the target
}

TEST(MathScalar, SmoothDampAngleTakesTheShortWay) {
    float v = 0.f;
    float a = SmoothDampAngle(350.f, 10.f, v, 1.f, 0.1f);
    // The same as smoothing 350 -> 370: 350 + 20 * 0.0172634.
    float v2 = 0.f;
    float b = SmoothDamp(350.f, 370.f, v2, 1.f, 0.1f);
    EXPECT_FLOAT_EQ(a, b);
    EXPECT_FLOAT_EQ(v, v2);
    EXPECT_GT(a, 350.f);  // not wrapped, heading up through 360
    EXPECT_NEAR(a, 350.f + 20.f * 0.017263406f, 1e-3f);

    v = 0.f;
    a = SmoothDampAngle(10.f, 350.f, v, 1.f, 0.1f);
    EXPECT_LT(a, 10.f);
    EXPECT_LT(v, 0.f);
    // With a speed limit of 10 deg/s and T 1 the change is limited to 10: the step aims at 10,
    // temp = (0 + 2(-10))0.1 = -2, result = 10 + (-10 - 2)e.
    v = 0.f;
    a = SmoothDampAngle(0.f, 90.f, v, 1.f, 10.f, 0.1f);
    EXPECT_NEAR(a, 10.f - 12.f * 0.8189472f, 1e-4f);
}

TEST(MathScalar, SignOfZeroIsPlusOne) {
    EXPECT_EQ(Sign(0.f), 1.f);
    EXPECT_EQ(Sign(-0.f), 1.f);
    EXPECT_EQ(Sign(3.5f), 1.f);
    EXPECT_EQ(Sign(-0.001f), -1.f);
    EXPECT_EQ(Sign(-Infinity), -1.f);
}

TEST(MathScalar, Approximately) {
    EXPECT_TRUE(Approximately(1.f, 1.f));
    EXPECT_TRUE(Approximately(0.f, 0.f));
    EXPECT_TRUE(Approximately(1.f, 1.f + 5e-7f));
    EXPECT_FALSE(Approximately(1.f, 1.00001f));
    EXPECT_TRUE(Approximately(1000000.f, 1000000.5f));  // relative
    EXPECT_FALSE(Approximately(1000000.f, 1000002.f));
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Approximately(0.f, 1e-30f));  // near zero the floor is Epsilon * 8
    EXPECT_FALSE(Approximately(-1.f, 1.f));
}

TEST(MathScalar, RoundingHalfToEven) {
    const struct {
        float v;
        int round, floor, ceil, trunc;
    } cases[] = {
        {2.5f, 2, 2, 3, 2},      {3.5f, 4, 3, 4, 3},      {0.5f, 0, 0, 1, 0},     {1.5f, 2, 1, 2, 1},
        {-0.5f, 0, -1, 0, 0},    {-1.5f, -2, -2, -1, -1}, {-2.5f, -2, -3, -2, -2}, {2.4f, 2, 2, 3, 2},
        {2.6f, 3, 2, 3, 2},      {-2.6f, -3, -3, -2, -2}, {-2.7f, -3, -3, -2, -2}, {0.f, 0, 0, 0, 0},
        {7.f, 7, 7, 7, 7},       {-7.f, -7, -7, -7, -7},  {0.49999997f, 0, 0, 1, 0}, {-0.49999997f, 0, -1, 0, 0},
        {8388609.f, 8388609, 8388609, 8388609, 8388609},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToInt(c.v), c.round) << c.v;
        EXPECT_EQ(FloorToInt(c.v), c.floor) << c.v;
        EXPECT_EQ(CeilToInt(c.v), c.ceil) << c.v;
        EXPECT_EQ(TruncateToInt(c.v), c.trunc) << c.v;
        EXPECT_EQ(Round(c.v), static_cast<float>(c.round)) << c.v;
        EXPECT_EQ(Truncate(c.v), static_cast<float>(c.trunc)) << c.v;
    }
    // Saturation instead of undefined behaviour.
    EXPECT_EQ(RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(FloorToInt(-1e20f), INT_MIN);
    EXPECT_EQ(CeilToInt(Infinity), INT_MAX);
    EXPECT_EQ(TruncateToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace engine::math
