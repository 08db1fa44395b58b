/*
 * Projects points through cameras in known poses and checks the results against plain geometry,
 * then checks which camera counts as the main one and what sets the pixel size. The cameras live
 * in the global World, so the tests depend on starting from an empty one, and the round trip
 * resets it between poses. The expected pixel values assume a screen of 1280 by 720.
 */
#include "RenderFixture.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"

#include <glm/geometric.hpp>

using namespace engine;

namespace {
// The viewport is given in fractions of the screen as x, y, width and height; the angles are in
// degrees.
struct Pose {
    const char* label;
    Vec3 position;
    Vec3 euler;
    bool orthographic;
    Rect viewport;
};
const Pose kPoses[] = {
    {"perspective at origin", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}},
    {"perspective turned and tilted", {10, 5, -20}, {25, 130, 0}, false, {0, 0, 1, 1}},
    {"perspective rolled in a sub-viewport", {-3, 2, 4}, {-10, -60, 15}, false, {0.5f, 0.25f, 0.5f, 0.5f}},
    {"orthographic looking down", {0, 50, 0}, {90, 0, 0}, true, {0, 0, 1, 1}},
    {"orthographic at an angle", {4, 8, -6}, {35, 45, 0}, true, {0.1f, 0.1f, 0.3f, 0.8f}},
};
// Positions in the camera's own space, where z is the distance ahead. It must stay positive,
// because the test expects each point to lie in front of the ray's origin.
const Vec3 kPoints[] = {{0, 0, 10}, {3, -2, 25}, {-7, 4, 60}, {0.5f, 0.5f, 1}};
}  // namespace

TEST_F(RenderTest, WorldToScreenToRayPassesBackThroughThePoint) {
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(p.label);
        World::Reset();
        Camera* cam = MakeCamera(p.position, math::Euler(p.euler), p.orthographic);
        cam->rect = p.viewport;
        cam->orthographicSize = 12;
        for (Vec3 local : kPoints) {
            // Points placed in front of the camera.
            Vec3 world = cam->transform().TransformPoint(local);
            Vec3 screen = cam->WorldToScreenPoint(world);
            // The z of a screen point is the depth along the view axis in world units, which is
            // what ScreenToWorldPoint needs to find the way back.
            EXPECT_NEAR(screen.z, local.z, 1e-3f);
            Ray ray = cam->ScreenPointToRay(Vec2(screen));
            // Distance from the world point to the ray's line, and the point lies ahead.
            Vec3 to = world - ray.origin;
            // The length of the point's offset along the ray, given a unit direction. Subtracting
            // that part leaves the perpendicular offset, whose length is the distance to the line.
            float along = glm::dot(to, ray.direction);
            EXPECT_GT(along, 0);
            // The tolerance grows with depth, as rounding in the projection does: 0.002 at depth 1
            // and 0.12 at depth 60.
            EXPECT_NEAR(glm::length(to - ray.direction * along), 0, 2e-3f * std::max(1.f, local.z));
            EXPECT_NEAR(glm::length(cam->ScreenToWorldPoint(screen) - world), 0, 2e-3f * std::max(1.f, local.z));
        }
    }
}

TEST_F(RenderTest, ScreenCoordinatesStartBottomLeftAndFollowTheViewport) {
    Camera* cam = MakeCamera({0, 0, 0}, kIdentity);
    // Straight ahead is the centre; up is towards larger y.
    Vec3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 640, 1e-2f);
    EXPECT_NEAR(centre.y, 360, 1e-2f);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 360);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 640);
    // Half the vertical field of view up is the top edge.
    float top = 10 * std::tan(30 * math::Deg2Rad);
    // With a vertical field of view of 60 degrees, the top edge at distance 10 is 10 * tan(30°),
    // about 5.77 up, and maps to viewport y = 1.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, top, 10}).y, 1, 1e-4f);
    cam->rect = {0.5f, 0, 0.5f, 1};
    // The right half of the screen spans x from 640 to 1280, so its centre is 960. The aspect
    // follows the viewport as well and not the whole screen.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 10}).x, 960, 1e-2f);
    EXPECT_NEAR(cam->aspect(), 640.f / 720.f, 1e-5f);
    // Behind the camera: negative depth.
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -5}).z, 0);
}

TEST_F(RenderTest, MainCameraIsTheFirstEnabledTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Created first but without the tag, so it must never be returned as the main camera.
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    Camera* a = MakeCamera({0, 0, 0}, kIdentity);
    Camera* b = MakeCamera({0, 0, 0}, kIdentity);
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    // An inactive object rules its camera out just as disabling the component does.
    b->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::main(), a);
    other->depth = -1;
    // The list is ordered by depth, so -1 moves this camera to the front. Neither the tag nor
    // being the main camera plays a part.
    EXPECT_EQ(Camera::allCameras().front(), other);
}

TEST_F(RenderTest, RenderTargetSizeDrivesThePixelRect) {
    Camera* cam = MakeCamera({0, 0, 0}, kIdentity);
    cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_EQ(cam->pixelWidth(), 256);
    EXPECT_EQ(cam->pixelHeight(), 128);
    // Half of the texture's width of 256. Had the screen size still been used, this would be 640.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 10}).x, 128, 1e-2f);
}
