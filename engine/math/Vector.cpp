/*
 * Vec3 and Vec2 operations, with the length-based ones written once as templates over the
 * dimension and exposed through thin overloads for each type. Zero or very short vectors are
 * caught before a division by their length, and each function picks its own fallback: a zero
 * vector, the input, a linear blend or an angle of 0. Angles come from atan2 of the cross and dot
 * products, and the signed versions take their sign from the cross product. Smoothing keeps its
 * velocity in the caller's variable, which must be passed back on the next call.
 */
#include "engine/math/Vector.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Scalar.h"

namespace engine::math {

namespace {

template <glm::length_t L>
using VecL = glm::vec<L, float, glm::defaultp>;

template <glm::length_t L>
VecL<L> NormalizedT(const VecL<L>& v) {
    // A NaN length fails this comparison too, so such input gives the zero vector instead of
    // spreading NaN.
    float mag = glm::length(v);
    if (mag > VectorEpsilon) return v / mag;
    return VecL<L>(0.f);
}

template <glm::length_t L>
VecL<L> ClampMagnitudeT(const VecL<L>& v, float maxLength) {
    float sqr = glm::dot(v, v);
    // Comparing squares spares the square root for vectors already short enough. A zero vector
    // cannot pass the test, so the division has a nonzero length.
    if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
    return v;
}

template <glm::length_t L>
bool ApproximatelyT(const VecL<L>& a, const VecL<L>& b) {
    VecL<L> d = a - b;
    return glm::dot(d, d) < VectorEpsilon * VectorEpsilon;
}

template <glm::length_t L>
VecL<L> MoveTowardsT(const VecL<L>& current, const VecL<L>& target, float maxDistanceDelta) {
    VecL<L> to = target - current;
    float sqr = glm::dot(to, to);
    // Squaring loses the sign of maxDistanceDelta, so it is tested separately: with -5 and a
    // distance of 3, 9 <= 25 would snap to the target instead of moving away. The sqr == 0 test
    // keeps a negative step from dividing by zero when both points coincide.
    if (sqr == 0.f || (maxDistanceDelta >= 0.f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sqr) * maxDistanceDelta;
}

// Same step as the scalar SmoothDamp, but the speed limit and the overshoot test act on the whole
// vector, not on each component. The target is taken by value because the limit overwrites it.
template <glm::length_t L>
VecL<L> SmoothDampT(const VecL<L>& current, VecL<L> target, VecL<L>& velocity, float smoothTime,
                    float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    VecL<L> change = current - target;
    VecL<L> originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sqr = glm::dot(change, change);
    // Scaling by length keeps the direction of the change. With an infinite maxSpeed the right
    // side is infinite and the change passes unlimited.
    if (sqr > maxChange * maxChange) change = change / std::sqrt(sqr) * maxChange;
    target = current - change;
    VecL<L> temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    VecL<L> output = target + (change + temp) * exp;
    // No overshoot.
    if (glm::dot(originalTo - current, output - originalTo) > 0.f) {
        output = originalTo;
        velocity = VecL<L>(0.f);
    }
    return output;
}

}  // namespace

// ---- Vec3 ----
float Magnitude(const Vec3& v) { return glm::length(v); }
float SqrMagnitude(const Vec3& v) { return glm::dot(v, v); }
float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
Vec3 Normalized(const Vec3& v) { return NormalizedT<3>(v); }
Vec3 ClampMagnitude(const Vec3& v, float maxLength) { return ClampMagnitudeT<3>(v, maxLength); }
bool Approximately(const Vec3& a, const Vec3& b) { return ApproximatelyT<3>(a, b); }

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// Turns the unit direction of a within the plane of a and b, then scales it by the interpolated
// length. From (1, 0, 0) to (0, 0, 3) at t = 0.5 the angle is 45 degrees and the length 2, giving
// about (1.41, 0, 1.41).
Vec3 SlerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    float la = glm::length(a);
    float lb = glm::length(b);
    // A vector this short has no usable direction, so the blend is linear.
    if (la < VectorEpsilon || lb < VectorEpsilon) return LerpUnclamped(a, b, t);
    Vec3 ua = a / la;
    Vec3 ub = b / lb;
    Vec3 axis = glm::cross(ua, ub);
    float sinTheta = glm::length(axis);
    float cosTheta = glm::dot(ua, ub);
    float theta = std::atan2(sinTheta, cosTheta);
    float mag = LerpUnclamped(la, lb, t);
    // Parallel directions give a cross product near zero, which cannot be normalised into an axis.
    if (sinTheta < 1e-7f) {
        if (cosTheta > 0.f) return ua * mag;  // same direction
        // Opposite directions: turn about any axis perpendicular to a.
        axis = glm::cross(ua, std::abs(ua.y) < 0.9f ? vec3::Up : vec3::Right);
    }
    Vec3 toward = glm::normalize(glm::cross(glm::normalize(axis), ua));  // unit, perpendicular to a, toward b
    float phi = theta * t;
    return (ua * std::cos(phi) + toward * std::sin(phi)) * mag;
}

Vec3 Slerp(const Vec3& a, const Vec3& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
    return MoveTowardsT<3>(current, target, maxDistanceDelta);
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    return SmoothDampT<3>(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime) {
    return SmoothDampT<3>(current, target, velocity, smoothTime, Infinity, deltaTime);
}

float Angle(const Vec3& from, const Vec3& to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    // The denominator is only a test for degenerate input; the angle itself does not divide by it,
    // so neither vector needs unit length.
    if (denominator < VectorEpsilonNormalSqrt) return 0.f;
    // atan2 of |cross| and dot is accurate at small angles too (acos of the cosine is not).
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * Rad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    // Sign(0) is +1, so opposite directions, or an axis perpendicular to the cross product, give a
    // positive angle.
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

Vec3 Project(const Vec3& v, const Vec3& onNormal) {
    float sqr = glm::dot(onNormal, onNormal);
    // Epsilon is the smallest positive float, so this catches a squared length of zero and not
    // merely short normals.
    if (sqr < Epsilon) return vec3::Zero;
    // Dividing by the squared length lets onNormal have another length than 1: (3, 4, 0) on (2, 0,
    // 0) gives 6 / 4 = 1.5 times the normal, (3, 0, 0).
    return onNormal * (glm::dot(v, onNormal) / sqr);
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    float sqr = glm::dot(planeNormal, planeNormal);
    if (sqr < Epsilon) return v;
    return v - planeNormal * (glm::dot(v, planeNormal) / sqr);
}

Vec3 Reflect(const Vec3& inDirection, const Vec3& inNormal) {
    // Subtracts the normal component twice: (1, -1, 0) on the normal (0, 1, 0) has dot -1, adds
    // (0, 2, 0) and gives (1, 1, 0).
    return -2.f * glm::dot(inNormal, inDirection) * inNormal + inDirection;
}

// ---- Vec2 ----
float Magnitude(const Vec2& v) { return glm::length(v); }
float SqrMagnitude(const Vec2& v) { return glm::dot(v, v); }
float Distance(const Vec2& a, const Vec2& b) { return glm::length(a - b); }
Vec2 Normalized(const Vec2& v) { return NormalizedT<2>(v); }
Vec2 ClampMagnitude(const Vec2& v, float maxLength) { return ClampMagnitudeT<2>(v, maxLength); }
bool Approximately(const Vec2& a, const Vec2& b) { return ApproximatelyT<2>(a, b); }
Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * Clamp01(t); }
Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }

Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistanceDelta) {
    return MoveTowardsT<2>(current, target, maxDistanceDelta);
}

Vec2 SmoothDamp(const Vec2& current, const Vec2& target, Vec2& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    return SmoothDampT<2>(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vec2 SmoothDamp(const Vec2& current, const Vec2& target, Vec2& velocity, float smoothTime, float deltaTime) {
    return SmoothDampT<2>(current, target, velocity, smoothTime, Infinity, deltaTime);
}

float Angle(const Vec2& from, const Vec2& to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < VectorEpsilonNormalSqrt) return 0.f;
    // The z component of the 3D cross product; its absolute value below keeps the angle unsigned.
    float cross = from.x * to.y - from.y * to.x;
    return std::atan2(std::abs(cross), glm::dot(from, to)) * Rad2Deg;
}

float SignedAngle(const Vec2& from, const Vec2& to) {
    // The same cross term supplies the sign: from (1, 0) to (0, -1) it is -1, giving -90. Opposite
    // directions with a cross term of 0 give +180.
    return Angle(from, to) * Sign(from.x * to.y - from.y * to.x);
}

Vec2 Reflect(const Vec2& inDirection, const Vec2& inNormal) {
    return -2.f * glm::dot(inNormal, inDirection) * inNormal + inDirection;
}

}  // namespace engine::math
