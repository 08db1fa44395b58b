/*
 * Turns camera settings into matrices and maps points between world, viewport and screen. The
 * viewport is the middle step: the screen conversions only apply pixelRect and leave the rest to
 * the viewport ones. Enabled cameras keep themselves in one shared list, which main searches and
 * allCameras copies and sorts. Matrices and rectangles are computed at every call, so changed
 * fields count at once.
 */
#include "engine/render/Camera.h"

#include "engine/math/Projection.h"
#include "engine/math/Scalar.h"
#include "engine/render/Screen.h"
#include "engine/scene/EnabledList.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

using Cameras = EnabledList<Camera>;

Camera::Camera() = default;
// Leaves the list here as well, so that a camera destroyed while still enabled leaves no dangling
// pointer.
Camera::~Camera() { Cameras::Leave(this); }

void Camera::OnEnable() { Cameras::Join(this); }

void Camera::OnDisable() { Cameras::Leave(this); }

Camera* Camera::main() {
    for (Camera* c : Cameras::Items())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = Cameras::Items();
    // The sort is stable, so cameras of equal depth keep the list's order.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Rect Camera::pixelRect() const {
    float w = targetTexture ? static_cast<float>(targetTexture->Width()) : static_cast<float>(Screen::Width());
    float h = targetTexture ? static_cast<float>(targetTexture->Height()) : static_cast<float>(Screen::Height());
    float x0 = std::clamp(rect.x, 0.f, 1.f), y0 = std::clamp(rect.y, 0.f, 1.f);
    // The edges are clamped, not the size: x -0.25 with width 1 spans 0 to 0.75, which is 600
    // pixels of an 800 wide target.
    float x1 = std::clamp(rect.x + rect.width, 0.f, 1.f), y1 = std::clamp(rect.y + rect.height, 0.f, 1.f);
    return Rect(x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 && r.width > 0 ? r.width / r.height : 1.f;
}

Mat4 Camera::worldToCameraMatrix() const { return math::View(transform().Position(), transform().Rotation()); }

Mat4 Camera::projectionMatrix() const {
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    return orthographic ? math::Orthographic(orthographicSize, aspect(), n, f)
                        : math::Perspective(std::clamp(fieldOfView, 1e-3f, 179.f), aspect(), n, f);
}

Frustum Camera::GetFrustum() const { return Frustum::FromMatrix(WorldToClipMatrix()); }

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec3 view = math::MultiplyPoint3x4(worldToCameraMatrix(), world);
    Vec4 clip = projectionMatrix() * Vec4(view, 1.f);
    // A point in the camera's own plane has w near 0; the tiny value avoids dividing by zero.
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // z is the view-space depth, not the clip depth, because ViewportToWorldPoint needs a
    // distance.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f, s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    // Half the view's height at that depth: 60 degrees at z 10 gives 10 * tan(30) = 5.77, so v.y =
    // 1 lies 5.77 above the axis. An orthographic view is equally high at every depth.
    float halfH = orthographic ? orthographicSize
                               : v.z * std::tan(std::clamp(fieldOfView, 1e-3f, 179.f) * 0.5f * math::Deg2Rad);
    Vec3 view(nx * halfH * aspect(), ny * halfH, v.z);
    return transform().Position() + transform().Rotation() * view;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vec2& v) const {
    Vec3 origin = ViewportToWorldPoint(Vec3(v, nearClipPlane));
    // Orthographic rays run parallel; perspective ones fan out from the camera's position.
    Vec3 dir = orthographic ? transform().Forward() : origin - transform().Position();
    float len = glm::length(dir);
    return Ray{origin, len > 0 ? dir / len : transform().Forward()};
}

Ray Camera::ScreenPointToRay(const Vec2& s) const {
    Vec3 v = ScreenToViewportPoint(Vec3(s, 0));
    return ViewportPointToRay(Vec2(v));
}

}  // namespace engine
