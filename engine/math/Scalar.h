#pragma once
// Scalar helpers with the original engine's results (its Mathf): clamped Lerp, angle wrapping in
// degrees, critically damped smoothing, Sign(0) = +1, rounding half to even.
#include <limits>
#include <type_traits>

namespace engine::math {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
// The original engine's epsilon: the smallest positive float (a denormal), as in
// Approximately's floor. Not a "small tolerance"; use an explicit tolerance for that.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

// value limited to [min, max] (value < min gives min, else value > max gives max). Computed in the
// common type of the arguments: Clamp(speed, 0, 10) is a float clamp, Clamp(i, 0, 10) an int one,
// and Clamp(i, 0.5f, 1.5f) a float one (no silent truncation of the bounds).
template <class T, class U, class V>
    requires std::is_arithmetic_v<T> && std::is_arithmetic_v<U> && std::is_arithmetic_v<V>
constexpr std::common_type_t<T, U, V> Clamp(T value, U min, V max) {
    using R = std::common_type_t<T, U, V>;
    if (R(value) < R(min)) return R(min);
    if (R(value) > R(max)) return R(max);
    return R(value);
}
constexpr float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }

// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
// a + (b - a) * t, t not clamped (extrapolates).
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Shortest-way lerp between angles in degrees, t clamped. The result is not wrapped:
// LerpAngle(350, 10, 0.5) = 360.
float LerpAngle(float a, float b, float t);
// Shortest signed difference target - current in degrees, in (-180, 180]
// (DeltaAngle(10, 350) = -20, DeltaAngle(0, 180) = 180).
float DeltaAngle(float current, float target);
// current moved toward target by at most maxDelta (a negative maxDelta moves away).
float MoveTowards(float current, float target, float maxDelta);
// As MoveTowards for angles in degrees, the shortest way round; the result is not wrapped.
float MoveTowardsAngle(float current, float target, float maxDelta);
// Hermite ease between from and to: t clamped, s = 3t^2 - 2t^3.
float SmoothStep(float from, float to, float t);

// Critically damped smoothing of current toward target (the original engine's SmoothDamp).
// velocity is kept by the caller between calls; smoothTime is about the time to close most of
// the gap (at least 0.0001); maxSpeed limits the speed (Infinity: no limit). Never overshoots:
// when the result passes the target it is the target and the velocity 0. A deltaTime <= 0
// returns current and leaves the velocity unchanged.
// Two forms: the original's full argument order (maxSpeed before deltaTime), and without a speed
// limit (deltaTime fifth). Every call passes the frame time explicitly; there is no implicit one.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
// SmoothDamp for angles in degrees: the target is first replaced by current + DeltaAngle(current,
// target), so the turn takes the shorter way. The result is not wrapped.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime);

// t wrapped into [0, length]: t - floor(t / length) * length (Repeat(-1, 3) = 2). 0 when length <= 0.
float Repeat(float t, float length);
// t bouncing between 0 and length (PingPong(3, 2) = 1, PingPong(-1, 2) = 1). 0 when length <= 0.
float PingPong(float t, float length);

// +1 for value >= 0 (so Sign(0) = +1), else -1.
constexpr float Sign(float value) { return value >= 0.f ? 1.f : -1.f; }
// |b - a| < max(1e-6 * max(|a|, |b|), Epsilon * 8): equality up to float rounding.
bool Approximately(float a, float b);

// Rounding half to even (Round(2.5) = 2, Round(3.5) = 4, Round(-2.5) = -2).
float Round(float value);
// Truncation toward zero ("cut to an integer"): Truncate(-2.7) = -2.
float Truncate(float value);
// Integer results saturate at the int range; NaN gives 0.
int RoundToInt(float value);  // half to even
int FloorToInt(float value);
int CeilToInt(float value);
int TruncateToInt(float value);

}  // namespace engine::math
