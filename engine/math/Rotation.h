#pragma once
// Rotation helpers in the game's convention: Euler angles in degrees, composed and decomposed
// in the order Z, then X, then Y (q = Ry * Rx * Rz); read-back angles lie in [0, 360).
#include "engine/math/Types.h"

namespace engine::math {

Quat Euler(float xDeg, float yDeg, float zDeg);
Quat Euler(const Vec3& deg);
// Euler angles of q in degrees, each in [0, 360), such that Euler(EulerAngles(q)) is q's rotation.
// Pitch x is read in [0, 90] or [270, 360) (x > 0 pitches the nose down). At gimbal lock
// (x = 90 or 270) the whole turn goes into y and z reads 0.
Vec3 EulerAngles(const Quat& q);
// EulerAngles(q).x and .z, without working out the others.
float EulerAngleX(const Quat& q);
float EulerAngleZ(const Quat& q);

Quat AngleAxis(float deg, const Vec3& axis);
// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity; a forward parallel to `up` gives FromToRotation(+Z, forward)
// (as the original engine: looking straight up reads Euler (270, 0, 0)).
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3{0.f, 1.f, 0.f});
// The shortest rotation turning direction `from` into direction `to` (lengths ignored). Opposite
// directions turn 180 degrees about an axis perpendicular to `from` (X for the Z axis, as the
// original engine); a zero vector gives the identity.
Quat FromToRotation(const Vec3& from, const Vec3& to);
// Spherical interpolation the shorter way round; the result is normalised.
Quat Slerp(const Quat& a, const Quat& b, float t);          // t clamped to [0, 1]
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
Quat Lerp(const Quat& a, const Quat& b, float t);           // normalised, the shorter way, t clamped
// from turned toward to by at most maxDegrees (exactly `to` once within reach; a negative
// maxDegrees turns away).
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Angle of the rotation taking a to b, degrees in [0, 180]; equal quaternions give exactly 0.
float Angle(const Quat& a, const Quat& b);
Quat Inverse(const Quat& q);
Quat Normalize(const Quat& q);
float Dot(const Quat& a, const Quat& b);

// The rotated axes: Forward(q) = q * (0, 0, 1), Right(q) = q * (1, 0, 0), Up(q) = q * (0, 1, 0).
Vec3 Forward(const Quat& q);
Vec3 Right(const Quat& q);
Vec3 Up(const Quat& q);
// Angle in degrees [0, 360) and unit axis of q (axis (1, 0, 0) for the identity).
void ToAngleAxis(const Quat& q, float& angleDeg, Vec3& axis);

}  // namespace engine::math
