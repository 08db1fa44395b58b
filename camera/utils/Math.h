#pragma once
// Angle and vector conversions of the camera modes (angles in radians; yaw about world up from
// +Z toward +X, pitch up from the horizontal).
#include "engine/math/Types.h"

namespace Game::Character::Utils {

class Math {
public:
    static float Sqr(float x) { return x * x; }
    // yaw = atan2(x, z); pitch = atan2(y, |xz|).
    static void ToSpherical(const engine::Vec3& direction, float& yaw, float& pitch);
    // (cos pitch sin yaw, sin pitch, cos pitch cos yaw): the inverse of ToSpherical for unit directions.
    static void ToCartesian(float yaw, float pitch, engine::Vec3& direction);
    // (x, 0, z) normalized; a vector too short to normalize gives the zero vector.
    static engine::Vec3 VectorXZ(const engine::Vec3& v);
    // Removes roll: the rotation looking along its own forward with world up as up.
    static void CorrectRotationUp(engine::Quat& rotation);
};

}  // namespace Game::Character::Utils
