/*
 * Scalar math for interpolation, angles in degrees, smoothing and rounding. The angle functions
 * share one path: DeltaAngle wraps a difference through Repeat, and the angle variants add that
 * signed turn to the current angle and pass the result to the plain versions. Their results can
 * therefore leave [0, 360). The smoothing functions hold no state; the caller keeps the velocity
 * between calls. The integer conversions round in double first, then saturate.
 */
#include "engine/math/Scalar.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::math {

namespace {
// Saturating conversion of an integral-valued double to int; NaN gives 0.
int ToIntSaturated(double v) {
    // NaN must go first: it fails both range tests below and would reach the cast, which is
    // undefined for values that int cannot hold.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// Half to even, independent of the floating-point rounding mode. Every float is exact in double,
// and so is v - floor(v).
double RoundHalfEven(double v) {
    // An infinity minus its own floor is NaN, so non-finite values leave early.
    if (!std::isfinite(v)) return v;
    double f = std::floor(v);
    double diff = v - f;
    if (diff > 0.5) return f + 1.0;
    if (diff < 0.5) return f;
    // An exact tie goes to the even neighbour: 2.5 has floor 2 and stays 2, 3.5 has floor 3 and
    // becomes 4, -2.5 has floor -3 and becomes -2.
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}
}  // namespace

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
    if (a != b) return Clamp01((value - a) / (b - a));
    return 0.f;
}

float Repeat(float t, float length) {
    if (!(length > 0.f)) return 0.f;
    // The clamp catches float rounding in the division and product that could land slightly
    // outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}

float PingPong(float t, float length) {
    if (!(length > 0.f)) return 0.f;
    // One period is up and back, 2 * length. PingPong(3, 2) wraps 3 into [0, 4] and gives 2 - |3 -
    // 2| = 1.
    t = Repeat(t, length * 2.f);
    return length - std::abs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.f);
    // More than half a turn is shorter the other way: from 10 to 350 wraps to 340, then becomes
    // -20.
    if (delta > 180.f) delta -= 360.f;
    return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Within reach the target comes back as given: from 350 to 10 with 30 gives 10, while with 5
    // it gives 355.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // The original returns NaN velocity for deltaTime 0 at the target (0 / 0); a paused frame
    // changes nothing here.
    if (!(deltaTime > 0.f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Rational approximation of e^-x, the decay over this step.
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // Limiting the change moves the working target nearer, so the real one is kept in originalTo
    // for the overshoot test.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // No overshoot.
    if ((originalTo - current > 0.f) == (output > originalTo)) {
        output = originalTo;
        velocity = 0.f;
    }
    return output;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Infinity, deltaTime);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    return SmoothDampAngle(current, target, velocity, smoothTime, Infinity, deltaTime);
}

bool Approximately(float a, float b) {
    // The Epsilon floor makes 0 equal 0, since the comparison is strict.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8.f);
}

float Round(float value) { return static_cast<float>(RoundHalfEven(value)); }

float Truncate(float value) { return std::trunc(value); }

int RoundToInt(float value) { return ToIntSaturated(RoundHalfEven(value)); }

int FloorToInt(float value) { return ToIntSaturated(std::floor(static_cast<double>(value))); }

int CeilToInt(float value) { return ToIntSaturated(std::ceil(static_cast<double>(value))); }

int TruncateToInt(float value) { return ToIntSaturated(std::trunc(static_cast<double>(value))); }

}  // namespace engine::math
