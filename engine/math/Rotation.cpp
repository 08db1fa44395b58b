#include "engine/math/Rotation.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

namespace {
constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0.f) r += 360.f;
    if (r >= 360.f) r -= 360.f;
    return r;
}
}  // namespace

Quat AngleAxis(float deg, const Vec3& axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) return kIdentity;
    return glm::angleAxis(deg * kDeg2Rad, axis / len);
}

Quat Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, vec3::Up) * AngleAxis(xDeg, vec3::Right) * AngleAxis(zDeg, vec3::Forward);
}

Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }

Vec3 EulerAngles(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    // Rotation matrix of Ry*Rx*Rz; m[col][row] in glm.
    Mat3 m = glm::mat3_cast(q);
    float m12 = m[2][1];  // row 1, column 2
    float sx = std::clamp(-m12, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999999f) {
        y = std::atan2(m[2][0], m[2][2]);  // m02, m22
        z = std::atan2(m[0][1], m[1][1]);  // m10, m11
    } else {
        // Gimbal lock: put the whole turn into y.
        z = 0.f;
        y = std::atan2(-m[0][2], m[0][0]);  // -m20, m00
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return kIdentity;
    Vec3 z = forward / len;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Up parallel to forward: pick any perpendicular right.
        x = glm::cross(std::abs(z.y) < 0.9f ? vec3::Up : vec3::Forward, z);
    }
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    Mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

Quat Inverse(const Quat& q) { return glm::inverse(q); }
Quat Normalize(const Quat& q) { return glm::normalize(q); }
float Dot(const Quat& a, const Quat& b) { return glm::dot(a, b); }

}  // namespace engine::math
