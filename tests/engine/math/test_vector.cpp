// Vector helpers in the left-handed frame (X right, Y up, Z forward).
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"

namespace engine::math {
namespace {

using test::Vec2Near;
using test::VecNear;

// The inputs are chosen so the roots come out whole: (1, 4, 5) - (1, 1, 1) = (0, 3, 4), whose
// length is 5, and 1 + 4 + 4 = 9 for the squared form.
TEST(MathVector, MagnitudeDistanceScale) {
    EXPECT_FLOAT_EQ(Magnitude(Vec3{3, 4, 0}), 5.f);
    EXPECT_FLOAT_EQ(SqrMagnitude(Vec3{1, 2, 2}), 9.f);
    EXPECT_FLOAT_EQ(Distance(Vec3{1, 1, 1}, Vec3{1, 4, 5}), 5.f);
    EXPECT_TRUE(VecNear(Scale(Vec3{1, 2, 3}, Vec3{2, 3, 4}), Vec3{2, 6, 12}, 0.f));
    // 4 - 10 + 18 = 12; the negative component shows that terms are summed with their signs.
    EXPECT_FLOAT_EQ(Dot(Vec3{1, 2, 3}, Vec3{4, -5, 6}), 12.f);
    EXPECT_FLOAT_EQ(Magnitude(Vec2{3, 4}), 5.f);
    EXPECT_FLOAT_EQ(SqrMagnitude(Vec2{3, 4}), 25.f);
    EXPECT_FLOAT_EQ(Distance(Vec2{0, 0}, Vec2{-3, 4}), 5.f);
    // A quarter turn counter-clockwise; a clockwise one would give (0, -1).
    EXPECT_TRUE(Vec2Near(Perpendicular(Vec2{1, 0}), Vec2{0, 1}, 0.f));
}

// The three cyclic pairs pin the sign of every axis, since swapping the operands negates a cross
// product. The signs expected from SignedAngle below depend on this order.
TEST(MathVector, CrossInTheLeftHandedFrame) {
    // The component formula read in X right, Y up, Z forward: forward x right = up.
    EXPECT_TRUE(VecNear(Cross(vec3::Forward, vec3::Right), vec3::Up, 0.f));
    EXPECT_TRUE(VecNear(Cross(vec3::Right, vec3::Up), vec3::Forward, 0.f));
    EXPECT_TRUE(VecNear(Cross(vec3::Up, vec3::Forward), vec3::Right, 0.f));
}

TEST(MathVector, NormalizedZeroStaysZero) {
    EXPECT_TRUE(VecNear(Normalized(Vec3{0, 3, 4}), Vec3{0, 0.6f, 0.8f}, 1e-6f));
    // A zero vector has no direction, so the result is zero rather than the NaN that 0/0 would
    // give.
    EXPECT_TRUE(VecNear(Normalized(vec3::Zero), vec3::Zero, 0.f));
    EXPECT_TRUE(VecNear(Normalized(Vec3{1e-6f, 0, 0}), vec3::Zero, 0.f));  // at or below 1e-5: zero
    // Just above the cut-off the result is already full unit length, so the output jumps from zero
    // to one instead of fading in.
    EXPECT_TRUE(VecNear(Normalized(Vec3{2e-5f, 0, 0}), vec3::Right, 1e-6f));
    EXPECT_TRUE(Vec2Near(Normalized(Vec2{0, 0}), Vec2{0, 0}, 0.f));
    EXPECT_TRUE(Vec2Near(Normalized(Vec2{-2, 0}), Vec2{-1, 0}, 0.f));
}

TEST(MathVector, ClampMagnitude) {
    // Length 5 against a limit of 2.5 scales every component by 0.5, which keeps the direction.
    EXPECT_TRUE(VecNear(ClampMagnitude(Vec3{3, 4, 0}, 2.5f), Vec3{1.5f, 2, 0}, 1e-6f));
    // Zero tolerance: a vector within the limit must come back unchanged, not rescaled with
    // rounding error.
    EXPECT_TRUE(VecNear(ClampMagnitude(Vec3{3, 4, 0}, 10.f), Vec3{3, 4, 0}, 0.f));
    EXPECT_TRUE(VecNear(ClampMagnitude(vec3::Zero, 1.f), vec3::Zero, 0.f));
    EXPECT_TRUE(Vec2Near(ClampMagnitude(Vec2{0, -8}, 2.f), Vec2{0, -2}, 0.f));
}

TEST(MathVector, ApproximatelyUsesSquaredDistance) {
    // Equal when the squared distance is below 1e-10 (distance below 1e-5).
    EXPECT_TRUE(Approximately(Vec3{1, 2, 3}, Vec3{1, 2, 3}));
    // An offset of 5e-6 squares to 2.5e-11, below the limit; the 2e-5 in the next check squares to
    // 4e-10, above it.
    EXPECT_TRUE(Approximately(Vec3{1, 2, 3}, Vec3{1 + 5e-6f, 2, 3}));
    EXPECT_FALSE(Approximately(Vec3{1, 2, 3}, Vec3{1 + 2e-5f, 2, 3}));
    EXPECT_TRUE(Approximately(vec3::Forward, Vec3{0, 0, 0.999996f}));
    EXPECT_TRUE(Approximately(Vec2{1, 1}, Vec2{1, 1 + 5e-6f}));
    EXPECT_FALSE(Approximately(Vec2{1, 1}, Vec2{1, 1.001f}));
}

TEST(MathVector, LerpClamped) {
    Vec3 a{0, 0, 0}, b{10, -10, 4};
    EXPECT_TRUE(VecNear(Lerp(a, b, 0.5f), Vec3{5, -5, 2}, 1e-6f));
    // With t clamped to the ends, the end points must be hit exactly, hence the zero tolerance
    // here and for t = -1.
    EXPECT_TRUE(VecNear(Lerp(a, b, 2.f), b, 0.f));
    EXPECT_TRUE(VecNear(Lerp(a, b, -1.f), a, 0.f));
    EXPECT_TRUE(VecNear(LerpUnclamped(a, b, 2.f), Vec3{20, -20, 8}, 1e-5f));
    EXPECT_TRUE(VecNear(LerpUnclamped(a, b, -0.5f), Vec3{-5, 5, -2}, 1e-5f));
    EXPECT_TRUE(Vec2Near(Lerp(Vec2{0, 0}, Vec2{2, 4}, 0.25f), Vec2{0.5f, 1}, 0.f));
    EXPECT_TRUE(Vec2Near(Lerp(Vec2{0, 0}, Vec2{2, 4}, 3.f), Vec2{2, 4}, 0.f));
    EXPECT_TRUE(Vec2Near(LerpUnclamped(Vec2{0, 0}, Vec2{2, 4}, 3.f), Vec2{6, 12}, 0.f));
}

TEST(MathVector, SlerpOfDirections) {
    // Half of a 90 degree turn is 45 degrees, where sine and cosine both equal sqrt(0.5).
    const float h = std::sqrt(0.5f);
    EXPECT_TRUE(VecNear(Slerp(vec3::Forward, vec3::Right, 0.5f), Vec3{h, 0, h}, 1e-6f));
    EXPECT_TRUE(VecNear(Slerp(vec3::Forward, vec3::Right, 0.f), vec3::Forward, 1e-6f));
    EXPECT_TRUE(VecNear(Slerp(vec3::Forward, vec3::Right, 1.f), vec3::Right, 1e-6f));
    EXPECT_TRUE(VecNear(Slerp(vec3::Forward, vec3::Right, 5.f), vec3::Right, 1e-6f));  // clamped
    // Magnitude interpolated linearly.
    EXPECT_TRUE(VecNear(Slerp(Vec3{0, 0, 2}, Vec3{4, 0, 0}, 0.5f), Vec3{3 * h, 0, 3 * h}, 1e-5f));
    // Unclamped goes on round the circle.
    EXPECT_TRUE(VecNear(SlerpUnclamped(vec3::Forward, vec3::Right, 2.f), vec3::Back, 1e-6f));
    // Opposite directions still give a unit half-way direction perpendicular to both.
    Vec3 mid = Slerp(vec3::Forward, vec3::Back, 0.5f);
    // Infinitely many half-way directions exist between opposites, so only the length and the
    // right angle are checked, not a particular vector.
    EXPECT_NEAR(Magnitude(mid), 1.f, 1e-6f);
    EXPECT_NEAR(Dot(mid, vec3::Forward), 0.f, 1e-6f);
    // Same direction; a zero end falls back to the straight lerp.
    EXPECT_TRUE(VecNear(Slerp(vec3::Up, Vec3{0, 3, 0}, 0.5f), Vec3{0, 2, 0}, 1e-6f));
    // The zero vector gives no direction to rotate from, so the result is simply 0.25 * (0, 4, 0).
    EXPECT_TRUE(VecNear(Slerp(vec3::Zero, Vec3{0, 4, 0}, 0.25f), Vec3{0, 1, 0}, 1e-6f));
}

TEST(MathVector, MoveTowards) {
    EXPECT_TRUE(VecNear(MoveTowards(vec3::Zero, Vec3{10, 0, 0}, 3.f), Vec3{3, 0, 0}, 1e-6f));
    EXPECT_TRUE(VecNear(MoveTowards(vec3::Zero, Vec3{3, 4, 0}, 10.f), Vec3{3, 4, 0}, 0.f));
    // The distance equals the step (5), and the zero tolerance demands the target itself.
    EXPECT_TRUE(VecNear(MoveTowards(vec3::Zero, Vec3{3, 4, 0}, 5.f), Vec3{3, 4, 0}, 0.f));  // exactly reached
    EXPECT_TRUE(VecNear(MoveTowards(vec3::Zero, Vec3{3, 4, 0}, 2.5f), Vec3{1.5f, 2, 0}, 1e-6f));
    // No distance is left, so there is no direction to step along; the result must stay put and
    // not become NaN.
    EXPECT_TRUE(VecNear(MoveTowards(vec3::One, vec3::One, 1.f), vec3::One, 0.f));
    EXPECT_TRUE(VecNear(MoveTowards(vec3::Zero, Vec3{0, 0, 2}, -1.f), Vec3{0, 0, -1}, 1e-6f));  // away
    EXPECT_TRUE(Vec2Near(MoveTowards(Vec2{0, 0}, Vec2{0, 8}, 2.f), Vec2{0, 2}, 1e-6f));
}

TEST(MathVector, SmoothDampMatchesTheScalarFormPerAxis) {
    // Along one axis the vector form is the scalar form (no speed limit).
    Vec3 v{0, 0, 0};
    Vec3 x{0, 0, 0};
    float sv = 0.f, sx = 0.f;
    // Position and velocity are both fed back into the next call, so an error in the stored
    // velocity would show up in later positions.
    for (int i = 0; i < 5; ++i) {
        x = SmoothDamp(x, Vec3{0, 10, 0}, v, 1.f, 0.1f);
        sx = SmoothDamp(sx, 10.f, sv, 1.f, 0.1f);
        EXPECT_NEAR(x.y, sx, 1e-5f);
        EXPECT_NEAR(v.y, sv, 1e-5f);
        EXPECT_EQ(x.x, 0.f);
        EXPECT_EQ(x.z, 0.f);
    }
    // First step hand-worked (see the scalar test): 0.172634 toward the target.
    v = vec3::Zero;
    // The distance is 10, so the scalar step 0.172634 becomes the fraction 0.0172634 of the whole
    // vector, and the velocity 3.275789 becomes 0.3275789. The velocity is reset first because the
    // loop left its own value in v.
    x = SmoothDamp(vec3::Zero, Vec3{6, 0, 8}, v, 1.f, 0.1f);
    EXPECT_TRUE(VecNear(x, Vec3{6, 0, 8} * 0.0172634f, 1e-5f));
    EXPECT_TRUE(VecNear(v, Vec3{6, 0, 8} * 0.3275789f, 1e-5f));
}

TEST(MathVector, SmoothDampSpeedLimitAndOvershoot) {
    // maxSpeed 2, T 1: the change is limited to length 2 along (0.6, 0, 0.8).
    Vec3 v{0, 0, 0};
    // The limit applies to the length of the change, not to each axis: limiting per axis would
    // give (2, 0, 2) and bend the path away from the target.
    Vec3 x = SmoothDamp(vec3::Zero, Vec3{6, 0, 8}, v, 1.f, 2.f, 0.1f);
    EXPECT_TRUE(VecNear(x, Vec3{0.6f, 0, 0.8f} * 0.03452681f, 1e-6f));
    EXPECT_TRUE(VecNear(v, Vec3{0.6f, 0, 0.8f} * 0.65515773f, 1e-6f));
    // Carried past the target: clamped to it, velocity zero.
    v = Vec3{0, 0, 100};
    // Only 0.01 remains, while a velocity of 100 would carry the step to about z = 18.2.
    x = SmoothDamp(Vec3{0, 0, 9.99f}, Vec3{0, 0, 10}, v, 1.f, 0.1f);
    EXPECT_TRUE(VecNear(x, Vec3{0, 0, 10}, 0.f));
    EXPECT_TRUE(VecNear(v, vec3::Zero, 0.f));
    // Paused frame.
    v = Vec3{1, 2, 3};
    // The velocity is nonzero on purpose: dividing a zero move by a zero dt would turn it into
    // NaN, and it must survive the pause.
    x = SmoothDamp(vec3::One, vec3::One, v, 0.2f, 0.f);
    EXPECT_TRUE(VecNear(x, vec3::One, 0.f));
    EXPECT_TRUE(VecNear(v, Vec3{1, 2, 3}, 0.f));
    // Vec2.
    Vec2 v2{0, 0};
    Vec2 x2 = SmoothDamp(Vec2{0, 0}, Vec2{10, 0}, v2, 1.f, 0.1f);
    EXPECT_NEAR(x2.x, 0.17263406f, 1e-5f);
    EXPECT_NEAR(v2.x, 3.27578865f, 1e-5f);
    v2 = Vec2{0, 0};
    // The previous call left 3.27578865 in v2.x, so it is cleared to start this case from rest.
    x2 = SmoothDamp(Vec2{0, 0}, Vec2{10, 0}, v2, 1.f, 2.f, 0.1f);
    EXPECT_NEAR(x2.x, 0.03452681f, 1e-6f);
}

TEST(MathVector, AngleUnsigned) {
    EXPECT_NEAR(Angle(vec3::Forward, vec3::Right), 90.f, 1e-5f);
    EXPECT_NEAR(Angle(vec3::Forward, vec3::Back), 180.f, 1e-5f);
    EXPECT_NEAR(Angle(vec3::Forward, Vec3{0, 0, 5}), 0.f, 1e-5f);
    EXPECT_NEAR(Angle(vec3::Forward, Vec3{1, 0, 1}), 45.f, 1e-5f);
    EXPECT_NEAR(Angle(Vec3{1, 0, 1}, vec3::Forward), 45.f, 1e-5f);
    EXPECT_NEAR(Angle(vec3::Up, Vec3{1, 1, 0}), 45.f, 1e-5f);
    // A zero vector has no angle to anything; the defined answer is exactly 0.
    EXPECT_EQ(Angle(vec3::Zero, vec3::Up), 0.f);
    EXPECT_EQ(Angle(vec3::Forward, vec3::Forward), 0.f);
    // Small angles are resolved (no acos plateau near 0).
    Vec3 tilted{std::sin(0.001f * Deg2Rad), 0, std::cos(0.001f * Deg2Rad)};
    // The cosine of 0.001 degrees is about 1 - 1.5e-10, which rounds to 1 in float, so an acos of
    // the dot product would give 0.
    EXPECT_NEAR(Angle(vec3::Forward, tilted), 0.001f, 1e-5f);
    EXPECT_NEAR(Angle(Vec2{1, 0}, Vec2{0, 1}), 90.f, 1e-5f);
    // (-1, -1) lies 225 degrees counter-clockwise from +X; the unsigned result is the smaller way
    // round, 135.
    EXPECT_NEAR(Angle(Vec2{1, 0}, Vec2{-1, -1}), 135.f, 1e-4f);
    EXPECT_EQ(Angle(Vec2{0, 0}, Vec2{0, 1}), 0.f);
}

TEST(MathVector, SignedAngleInTheLeftHandedFrame) {
    // Turning from forward to right about up is +90 (positive yaw).
    EXPECT_NEAR(SignedAngle(vec3::Forward, vec3::Right, vec3::Up), 90.f, 1e-5f);
    EXPECT_NEAR(SignedAngle(vec3::Forward, vec3::Left, vec3::Up), -90.f, 1e-5f);
    // Reversing the axis reverses the sign while the size stays 90.
    EXPECT_NEAR(SignedAngle(vec3::Forward, vec3::Right, vec3::Down), -90.f, 1e-5f);
    // Pitch: forward to down about right is +90 ("pitch down positive").
    EXPECT_NEAR(SignedAngle(vec3::Forward, vec3::Down, vec3::Right), 90.f, 1e-5f);
    EXPECT_NEAR(SignedAngle(vec3::Forward, vec3::Up, vec3::Right), -90.f, 1e-5f);
    // Parallel: cross is zero and Sign(0) = +1, so opposite reads +180.
    EXPECT_NEAR(SignedAngle(vec3::Forward, vec3::Back, vec3::Up), 180.f, 1e-5f);
    // The y component of the cross product is 1 * (-1) - 1 * 1 = -2, against the up axis, so the
    // angle is negative.
    EXPECT_NEAR(SignedAngle(Vec3{1, 0, 1}, Vec3{-1, 0, 1}, vec3::Up), -90.f, 1e-5f);
    // The axis need not be perpendicular or unit.
    EXPECT_NEAR(SignedAngle(vec3::Forward, vec3::Right, Vec3{0, 5, 1}), 90.f, 1e-5f);
    // Vec2: counter-clockwise positive.
    EXPECT_NEAR(SignedAngle(Vec2{1, 0}, Vec2{0, 1}), 90.f, 1e-5f);
    EXPECT_NEAR(SignedAngle(Vec2{1, 0}, Vec2{0, -1}), -90.f, 1e-5f);
    // Opposite 2D vectors also have a zero cross product and resolve to +180, not -180.
    EXPECT_NEAR(SignedAngle(Vec2{1, 0}, Vec2{-1, 0}), 180.f, 1e-5f);
}

TEST(MathVector, ProjectAndReflect) {
    EXPECT_TRUE(VecNear(Project(Vec3{3, 4, 5}, vec3::Up), Vec3{0, 4, 0}, 1e-6f));
    EXPECT_TRUE(VecNear(Project(Vec3{3, 4, 5}, Vec3{0, 2, 0}), Vec3{0, 4, 0}, 1e-6f));  // normal length ignored
    // The dot product is 1 and the squared length of the normal is 2, so the result is half the
    // normal.
    EXPECT_TRUE(VecNear(Project(Vec3{1, 1, 0}, Vec3{1, 0, 1}), Vec3{0.5f, 0, 0.5f}, 1e-6f));
    EXPECT_TRUE(VecNear(Project(Vec3{3, 4, 5}, vec3::Zero), vec3::Zero, 0.f));
    EXPECT_TRUE(VecNear(ProjectOnPlane(Vec3{3, 4, 5}, vec3::Up), Vec3{3, 0, 5}, 1e-6f));
    EXPECT_TRUE(VecNear(ProjectOnPlane(Vec3{3, 4, 5}, Vec3{0, -3, 0}), Vec3{3, 0, 5}, 1e-6f));
    // A zero normal defines no plane, so nothing is removed from the vector; Project returns zero
    // for the same input, and the two parts still add up to the original.
    EXPECT_TRUE(VecNear(ProjectOnPlane(Vec3{3, 4, 5}, vec3::Zero), Vec3{3, 4, 5}, 0.f));
    // v - 2 * dot * n with dot = -1 gives (1, -1, 0) + (0, 2, 0) = (1, 1, 0). The normals in these
    // cases are unit length.
    EXPECT_TRUE(VecNear(Reflect(Vec3{1, -1, 0}, vec3::Up), Vec3{1, 1, 0}, 0.f));
    EXPECT_TRUE(VecNear(Reflect(Vec3{0, 0, 2}, vec3::Back), Vec3{0, 0, -2}, 0.f));
    // Here the vector points along the normal (dot = 1) instead of against it, and the x component
    // flips just the same.
    EXPECT_TRUE(VecNear(Reflect(Vec3{1, 2, 3}, vec3::Right), Vec3{-1, 2, 3}, 0.f));
    EXPECT_TRUE(Vec2Near(Reflect(Vec2{1, -1}, Vec2{0, 1}), Vec2{1, 1}, 0.f));
}

}  // namespace
}  // namespace engine::math
