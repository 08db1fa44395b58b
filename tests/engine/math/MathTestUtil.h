/*
 * Compares vectors, rotations and angles within a tolerance for the math tests. The functions
 * return an AssertionResult rather than a bool, so a failing EXPECT_TRUE prints the values it
 * compared.
 */
#pragma once
// Shared checks for the math tests.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Rotation.h"
#include "engine/math/Types.h"

namespace engine::math::test {

// The tolerance applies to each component by itself, not to the distance. A NaN component fails,
// because comparisons with NaN are false.
inline ::testing::AssertionResult VecNear(const Vec3& a, const Vec3& b, float tol) {
    if (std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << "), tolerance " << tol;
}

inline ::testing::AssertionResult Vec2Near(const Vec2& a, const Vec2& b, float tol) {
    if (std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y
                                         << "), tolerance " << tol;
}

// Same rotation (q and -q are the same), compared through the angle between them in degrees.
inline ::testing::AssertionResult SameRotation(const Quat& a, const Quat& b, float tolDeg) {
    // The angle between the rotations is one number in degrees, so the tolerance means the same
    // whatever the axis.
    float angle = Angle(a, b);
    if (angle <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees: (w " << a.w << ", "
                                         << a.x << ", " << a.y << ", " << a.z << ") vs (w " << b.w << ", " << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// Angles equal modulo 360.
inline ::testing::AssertionResult AngleNear(float a, float b, float tol) {
    // fmod leaves a difference below 360, and the next line folds it to the shorter way round: 350
    // against 10 gives 340, then 20.
    float d = std::fmod(std::abs(a - b), 360.f);
    if (d > 180.f) d = 360.f - d;
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b << " (mod 360), tolerance " << tol;
}

}  // namespace engine::math::test
