// Weighted moving means: the newest N-1 of N samples with weights 1, r, r^2, ...
#include "camera/input/InputFilter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Game::Character::InputFilter;
using Game::Character::PositionFilter;

// Checks InputFilter and PositionFilter against means worked out from the sum of their weights.
// WeightSum adds the powers of the ratio, starting with 1, so WeightSum(0.6, 9) is the divisor for
// a filter that keeps ten samples and weighs nine. The table feeds samples oldest first and
// compares the mean, and the last test covers Reset.
float WeightSum(float r, int terms) {
    float s = 0;
    for (int k = 0; k < terms; ++k) s += std::pow(r, static_cast<float>(k));
    return s;
}

TEST(InputFilter, WeightedMeanTable) {
    // With ratio 1 the 50 is the tenth sample back and drops out, which leaves 45 / 9 = 5.
    struct Case {
        const char* what;
        float ratio;
        std::vector<float> samples;  // x components, oldest first
        float expected;
    } cases[] = {
        // From rest, the first sample counts with 1 / (1 + 0.6 + ... + 0.6^8) = 0.40407.
        {"first sample from rest", 0.6f, {1}, 1 / WeightSum(0.6f, 9)},
        {"steady input reached after nine adds", 0.6f, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 1},
        {"eight adds are not there yet",
         0.6f,
         {1, 1, 1, 1, 1, 1, 1, 1},
         1 - std::pow(0.6f, 8.f) / WeightSum(0.6f, 9)},
        // The tenth kept sample carries no weight.
        {"a sample at index 9 no longer counts", 0.6f, {100, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"a sample at index 8 still counts",
         0.6f,
         {100, 0, 0, 0, 0, 0, 0, 0, 0},
         100 * std::pow(0.6f, 8.f) / WeightSum(0.6f, 9)},
        {"ratio 1 is the plain mean of the newest nine", 1.f, {50, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputFilter f(10, c.ratio);
        // y gets the negated sample, so mixing up the two components would show.
        for (float s : c.samples) f.AddSample({s, -s});
        EXPECT_NEAR(f.GetValue().x, c.expected, 1e-4f);
        EXPECT_NEAR(f.GetValue().y, -c.expected, 1e-4f);
    }
    EXPECT_NEAR(1 / WeightSum(0.6f, 9), 0.40407f, 1e-5f);
}

TEST(PositionFilter, ResetGivesExactlyTheResetValue) {
    PositionFilter f(10, 0.6f);
    f.AddSample({5, 5, 5});
    const engine::Vec3 p{0.1f, -3.3f, 1234.567f};
    f.Reset(p);
    // The earlier sample of fives must leave no trace, and the value must come back without
    // rounding. After a further add the weighted mean may round, hence the tolerance there.
    EXPECT_EQ(f.GetValue(), p);
    f.AddSample(p);
    EXPECT_NEAR(f.GetValue().z, p.z, 1e-3f);
}

}  // namespace
