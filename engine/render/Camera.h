#pragma once
// A view into the world: projection, clip planes, culling mask, drawing order, viewport and
// target, and the conversions between world, viewport (0..1) and screen (pixels, origin
// bottom-left) coordinates. A camera looks down its object's +Z.
#include "engine/math/Types.h"
#include "engine/render/Color.h"
#include "engine/render/Frustum.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <vector>

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on active objects, by depth then creation.
    static std::vector<Camera*> allCameras();

    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0;             // lower draws first
    Rect rect{0, 0, 1, 1};       // viewport in 0..1 of the screen or target
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    std::shared_ptr<RenderTexture> targetTexture;

    // Pixels of the area drawn into.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 WorldToClipMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    Frustum GetFrustum() const;

    // x, y in pixels; z the distance in front of the camera along its forward (negative behind).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // x, y in 0..1 of the viewport; z as above.
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    // From the near plane through the point.
    Ray ScreenPointToRay(const Vec2& screen) const;
    Ray ViewportPointToRay(const Vec2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
