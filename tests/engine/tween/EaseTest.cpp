// Every ease at the start, the middle and the end of its curve.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Evaluates each ease from a table at t = 0, 0.5 and 1, and past both ends. The table feeds a
// parameterised suite, so one row yields two separately named tests. A new ease is covered once it
// has a row here.
struct EaseCase {
    const char* name;
    Ease ease;
    // In and Out rows of one family add up to 1, since the curves mirror each other: InBack
    // -0.0876975 and OutBack 1.0876975. The InOut rows sit at 0.5.
    float atHalf;
};

// Values at t = 0.5 worked out by hand from each curve's definition.
const EaseCase kCases[] = {
    {"Linear", Ease::Linear, 0.5f},
    {"InSine", Ease::InSine, 0.2928932f},      {"OutSine", Ease::OutSine, 0.7071068f},
    {"InOutSine", Ease::InOutSine, 0.5f},      {"InQuad", Ease::InQuad, 0.25f},
    {"OutQuad", Ease::OutQuad, 0.75f},         {"InOutQuad", Ease::InOutQuad, 0.5f},
    {"InCubic", Ease::InCubic, 0.125f},        {"OutCubic", Ease::OutCubic, 0.875f},
    {"InOutCubic", Ease::InOutCubic, 0.5f},    {"InQuart", Ease::InQuart, 0.0625f},
    {"OutQuart", Ease::OutQuart, 0.9375f},     {"InOutQuart", Ease::InOutQuart, 0.5f},
    {"InQuint", Ease::InQuint, 0.03125f},      {"OutQuint", Ease::OutQuint, 0.96875f},
    {"InOutQuint", Ease::InOutQuint, 0.5f},    {"InExpo", Ease::InExpo, 0.03125f},
    {"OutExpo", Ease::OutExpo, 0.96875f},      {"InOutExpo", Ease::InOutExpo, 0.5f},
    {"InCirc", Ease::InCirc, 0.1339746f},      {"OutCirc", Ease::OutCirc, 0.8660254f},
    {"InOutCirc", Ease::InOutCirc, 0.5f},      {"InBack", Ease::InBack, -0.0876975f},
    {"OutBack", Ease::OutBack, 1.0876975f},    {"InOutBack", Ease::InOutBack, 0.5f},
    {"InElastic", Ease::InElastic, -0.015625f}, {"OutElastic", Ease::OutElastic, 1.015625f},
    {"InOutElastic", Ease::InOutElastic, 0.5f}, {"InBounce", Ease::InBounce, 0.234375f},
    {"OutBounce", Ease::OutBounce, 0.765625f}, {"InOutBounce", Ease::InOutBounce, 0.5f},
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, StartsAtZeroPassesTheMiddleAndEndsAtOne) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Evaluate(c.ease, 0.f), 0.f, 1e-6f);
    // Looser than the ends, because the table's values are rounded to about seven digits.
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    EXPECT_NEAR(Evaluate(c.ease, 1.f), 1.f, 1e-6f);
}

TEST_P(EaseTable, ProgressOutsideTheCurveIsClamped) {
    const EaseCase& c = GetParam();
    // Compared with the curve's own end rather than 0 or 1, so a rounding error at the end is not
    // counted twice.
    EXPECT_FLOAT_EQ(Evaluate(c.ease, -0.5f), Evaluate(c.ease, 0.f));
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 2.f), Evaluate(c.ease, 1.f));
}

// The row's name becomes part of the test name, so it must be unique and hold just letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(AllEases, EaseTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EaseCase>& i) { return std::string(i.param.name); });

}  // namespace
