/*
 * Builds transform, view and projection matrices and applies them to points and directions. Views
 * are inverse transforms of unit scale, so LookAtLH and View both end in InverseTRS.
 */
#include "engine/math/Projection.h"

#include <cmath>

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"

namespace engine::math {

// glm matrices are column-major: m[column][row].

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    // Normalised, so that a quaternion off unit length adds no scale of its own.
    Mat3 r = glm::mat3_cast(glm::normalize(rotation));
    Mat4 m(1.f);
    m[0] = Vec4(r[0] * scale.x, 0.f);
    m[1] = Vec4(r[1] * scale.y, 0.f);
    m[2] = Vec4(r[2] * scale.z, 0.f);
    m[3] = Vec4(position, 1.f);
    return m;
}

Mat4 InverseTRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    // (T R S)^-1 = S^-1 R^T T^-1.
    Mat3 rt = glm::transpose(glm::mat3_cast(glm::normalize(rotation)));
    auto inv = [](float s) { return s != 0.f ? 1.f / s : 0.f; };
    Vec3 is{inv(scale.x), inv(scale.y), inv(scale.z)};
    Mat3 a;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) a[c][r] = rt[c][r] * is[r];
    // S^-1 stands on the left, so it scaled the rows of R^T. The translation is then the negated
    // position taken through that same 3x3 part.
    Mat4 m(1.f);
    m[0] = Vec4(a[0], 0.f);
    m[1] = Vec4(a[1], 0.f);
    m[2] = Vec4(a[2], 0.f);
    m[3] = Vec4(-(a * position), 1.f);
    return m;
}

Mat4 View(const Vec3& position, const Quat& rotation) { return InverseTRS(position, rotation, vec3::One); }

Mat4 LookAtLH(const Vec3& eye, const Vec3& target, const Vec3& up) {
    return View(eye, LookRotation(target - eye, up));
}

Mat4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane) {
    float f = 1.f / std::tan(0.5f * fovYDeg * Deg2Rad);
    Mat4 m(0.f);
    m[0][0] = f / aspect;
    m[1][1] = f;
    // With near 1 and far 3 this is 2 and m[3][2] is -3: z = 1 gives -1 / 1 = -1, and z = 3 gives
    // 3 / 3 = 1.
    m[2][2] = (farPlane + nearPlane) / (farPlane - nearPlane);
    m[2][3] = 1.f;  // w_clip = z_view
    m[3][2] = -2.f * farPlane * nearPlane / (farPlane - nearPlane);
    return m;
}

Mat4 Orthographic(float size, float aspect, float nearPlane, float farPlane) {
    Mat4 m(1.f);
    m[0][0] = 1.f / (size * aspect);
    m[1][1] = 1.f / size;
    // With near 1 and far 3, z maps to z - 2, so the planes land on -1 and 1 with no divide.
    m[2][2] = 2.f / (farPlane - nearPlane);
    m[3][2] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return m;
}

Vec3 MultiplyPoint(const Mat4& m, const Vec3& p) {
    Vec4 r = m * Vec4(p, 1.f);
    return Vec3(r) / r.w;
}

Vec3 MultiplyPoint3x4(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.f)); }

Vec3 MultiplyVector(const Mat4& m, const Vec3& v) { return Vec3(m * Vec4(v, 0.f)); }

}  // namespace engine::math
