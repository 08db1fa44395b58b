#pragma once
// Rotation helpers in the game's convention: Euler angles in degrees, composed and decomposed
// in the order Z, then X, then Y (q = Ry * Rx * Rz); read-back angles lie in [0, 360).
#include "engine/math/Types.h"

namespace engine::math {

Quat Euler(float xDeg, float yDeg, float zDeg);
Quat Euler(const Vec3& deg);
// Euler angles of q in degrees, each in [0, 360).
Vec3 EulerAngles(const Quat& q);

Quat AngleAxis(float deg, const Vec3& axis);
// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3{0.f, 1.f, 0.f});
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Slerp(const Quat& a, const Quat& b, float t);          // t clamped to [0, 1]
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
Quat Lerp(const Quat& a, const Quat& b, float t);           // normalised, t clamped
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);                  // degrees in [0, 180]
Quat Inverse(const Quat& q);
Quat Normalize(const Quat& q);
float Dot(const Quat& a, const Quat& b);

}  // namespace engine::math
