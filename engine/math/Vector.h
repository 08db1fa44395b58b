#pragma once
// Vector helpers with the original engine's results (its Vector3 / Vector2 statics), in the
// left-handed frame X right, Y up, Z forward. Angles in degrees.
#include "engine/math/Types.h"

namespace engine::math {

// The original's vector tolerance: shorter vectors do not normalise, and two vectors are equal
// when the squared distance is below VectorEpsilon^2 = 1e-10.
inline constexpr float VectorEpsilon = 1e-5f;
inline constexpr float VectorEpsilonNormalSqrt = 1e-15f;

// ---- Vec3 ----
inline float Dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }
// The plain component formula; in the left-handed frame Cross(Forward, Right) = Up.
inline Vec3 Cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }
// Component-wise product.
inline Vec3 Scale(const Vec3& a, const Vec3& b) { return a * b; }
float Magnitude(const Vec3& v);
float SqrMagnitude(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
// v / |v|, or the zero vector when |v| <= VectorEpsilon.
Vec3 Normalized(const Vec3& v);
// v shortened to at most maxLength.
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
// True when the squared distance is below 1e-10 (the original's vector ==).
bool Approximately(const Vec3& a, const Vec3& b);

Vec3 Lerp(const Vec3& a, const Vec3& b, float t);  // t clamped to [0, 1]
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);
// Directions interpolated by angle (the shorter way), magnitudes linearly.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);  // t clamped to [0, 1]
Vec3 SlerpUnclamped(const Vec3& a, const Vec3& b, float t);
// current moved toward target by at most maxDistanceDelta (straight line).
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);
// Critically damped smoothing of all components at once (see the scalar SmoothDamp): the change
// is limited to maxSpeed * smoothTime in length; when the result passes the target (the dot product
// of target - current and result - target is positive) it is the target and the velocity zero.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime);

// Unsigned angle between two directions in degrees, [0, 180]; 0 when either is (nearly) zero.
float Angle(const Vec3& from, const Vec3& to);
// Angle(from, to), negative when Cross(from, to) points against axis. Turning from Forward to
// Right about Up is +90 (clockwise seen from above, the frame's positive yaw).
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
// Component of v along onNormal (zero for a zero normal).
Vec3 Project(const Vec3& v, const Vec3& onNormal);
// v minus its component along planeNormal (v itself for a zero normal).
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
// inDirection mirrored on the plane with the unit normal inNormal.
Vec3 Reflect(const Vec3& inDirection, const Vec3& inNormal);

// ---- Vec2 ----
inline float Dot(const Vec2& a, const Vec2& b) { return glm::dot(a, b); }
inline Vec2 Scale(const Vec2& a, const Vec2& b) { return a * b; }
// v turned 90 degrees counter-clockwise: (-y, x).
inline Vec2 Perpendicular(const Vec2& v) { return {-v.y, v.x}; }
float Magnitude(const Vec2& v);
float SqrMagnitude(const Vec2& v);
float Distance(const Vec2& a, const Vec2& b);
Vec2 Normalized(const Vec2& v);
Vec2 ClampMagnitude(const Vec2& v, float maxLength);
bool Approximately(const Vec2& a, const Vec2& b);
Vec2 Lerp(const Vec2& a, const Vec2& b, float t);  // t clamped
Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t);
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistanceDelta);
Vec2 SmoothDamp(const Vec2& current, const Vec2& target, Vec2& velocity, float smoothTime, float maxSpeed,
                float deltaTime);
Vec2 SmoothDamp(const Vec2& current, const Vec2& target, Vec2& velocity, float smoothTime, float deltaTime);
float Angle(const Vec2& from, const Vec2& to);  // degrees, [0, 180]
// Counter-clockwise positive (x right, y up): SignedAngle((1,0), (0,1)) = +90.
float SignedAngle(const Vec2& from, const Vec2& to);
Vec2 Reflect(const Vec2& inDirection, const Vec2& inNormal);

}  // namespace engine::math
