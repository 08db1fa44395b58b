/*
 * Converts directions to yaw and pitch and back, and flattens vectors or levels rotations, keeping
 * no state.
 */
#include "camera/utils/Math.h"

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

#include <cmath>

namespace Game::Character::Utils {

void Math::ToSpherical(const engine::Vec3& direction, float& yaw, float& pitch) {
    yaw = std::atan2(direction.x, direction.z);
    // Measuring against the horizontal length needs no unit input and copes with straight up: (0,
    // 1, 0) gives yaw 0 and pitch pi/2.
    pitch = std::atan2(direction.y, std::sqrt(direction.x * direction.x + direction.z * direction.z));
}

void Math::ToCartesian(float yaw, float pitch, engine::Vec3& direction) {
    direction = {std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
}

engine::Vec3 Math::VectorXZ(const engine::Vec3& v) {
    return engine::math::Normalized(engine::Vec3{v.x, 0.f, v.z});
}

void Math::CorrectRotationUp(engine::Quat& rotation) {
    rotation = engine::math::LookRotation(engine::math::Forward(rotation), engine::Vec3{0.f, 1.f, 0.f});
}

}  // namespace Game::Character::Utils
