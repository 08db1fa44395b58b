#pragma once
// Vector and rotation types. The frame is left-handed: X right, Y up, Z forward.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

namespace vec3 {
inline constexpr Vec3 Zero{0.f, 0.f, 0.f};
inline constexpr Vec3 One{1.f, 1.f, 1.f};
inline constexpr Vec3 Right{1.f, 0.f, 0.f};
inline constexpr Vec3 Left{-1.f, 0.f, 0.f};
inline constexpr Vec3 Up{0.f, 1.f, 0.f};
inline constexpr Vec3 Down{0.f, -1.f, 0.f};
inline constexpr Vec3 Forward{0.f, 0.f, 1.f};
inline constexpr Vec3 Back{0.f, 0.f, -1.f};
}  // namespace vec3

// glm::quat's constructor takes (w, x, y, z).
inline const Quat kIdentity{1.f, 0.f, 0.f, 0.f};

}  // namespace engine
