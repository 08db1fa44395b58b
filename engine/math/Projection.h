#pragma once
// Matrices in the game's left-handed frame (X right, Y up, Z forward). A camera looks down its
// local +Z with +Y up and +X to the right, and view space keeps that frame (no Z flip). The
// projections produce OpenGL clip space: after the divide by w, x right and y up in [-1, 1] and
// z in [-1, 1] from the near to the far plane. Nothing mirrors on the way, so a triangle's winding
// seen on screen is its winding seen from the camera in the world.
// glm's own lookAt/perspective/ortho are right-handed (they look down -Z); use these instead.
#include "engine/math/Types.h"

namespace engine::math {

// Translation * rotation * scale: local to world of a transform.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale = vec3::One);
// Inverse of TRS (world to local); a zero scale component gives 0 on that axis.
Mat4 InverseTRS(const Vec3& position, const Quat& rotation, const Vec3& scale = vec3::One);

// World to view for a camera at `position` with `rotation` (the inverse of TRS(position, rotation)):
// the camera's forward maps to +Z, its up to +Y, its right to +X.
Mat4 View(const Vec3& position, const Quat& rotation);
// View for a camera at eye looking at target, with LookRotation(target - eye, up).
Mat4 LookAtLH(const Vec3& eye, const Vec3& target, const Vec3& up = vec3::Up);

// Perspective projection: vertical field of view in degrees, aspect = width / height, near and
// far distances along +Z (both > 0). w_clip = z_view.
Mat4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
// Orthographic projection: size is half the view's height (width = 2 * size * aspect).
Mat4 Orthographic(float size, float aspect, float nearPlane, float farPlane);

// m * (p, 1) with the divide by w (a projection's normalised device coordinates).
Vec3 MultiplyPoint(const Mat4& m, const Vec3& p);
// m * (p, 1) for an affine m (no divide).
Vec3 MultiplyPoint3x4(const Mat4& m, const Vec3& p);
// m * (v, 0): a direction, no translation.
Vec3 MultiplyVector(const Mat4& m, const Vec3& v);

}  // namespace engine::math
