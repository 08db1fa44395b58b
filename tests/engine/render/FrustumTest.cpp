/*
 * Checks view frustum culling and the bounds maths beside it. Cameras with known poses yield
 * frustums whose answers are compared first with cases worked out by hand, then with a slow
 * plane-by-plane reference over thousands of pseudo-random boxes. The expected widths depend on
 * the screen size that the fixture sets.
 */
#include "RenderFixture.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Projection.h"
#include "engine/render/BoundsMath.h"

using namespace engine;

TEST_F(RenderTest, FrustumBoundsTest) {
    Camera* cam = MakeCamera({0, 0, 0}, kIdentity);
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 100;
    const Frustum f = cam->GetFrustum();
    struct Case {
        const char* label;
        Vec3 center, size;
        bool visible;
    };
    // 30 degrees is half the vertical field of view, which puts the edge at about 28.87. The box
    // just above it starts at y 30.37, still over the edge at its far face (29.44 at z = 51).
    const float edge = 50 * std::tan(30 * math::Deg2Rad);  // top edge at z = 50
    const Case cases[] = {
        {"ahead", {0, 0, 10}, {1, 1, 1}, true},
        {"behind", {0, 0, -10}, {1, 1, 1}, false},
        {"around the camera", {0, 0, 0}, {2, 2, 2}, true},
        {"beyond the far plane", {0, 0, 105}, {2, 2, 2}, false},
        {"crossing the far plane", {0, 0, 100}, {2, 2, 2}, true},
        {"between near plane and eye", {0, 0, 0.1f}, {0.05f, 0.05f, 0.05f}, false},
        {"just above the top edge", {0, edge + 2.5f, 50}, {2, 2, 2}, false},
        {"straddling the top edge", {0, edge, 50}, {2, 2, 2}, true},
        {"far off to the right", {200, 0, 50}, {2, 2, 2}, false},
        {"wall containing the whole volume", {0, 0, 50}, {1000, 1000, 1000}, true},
    };
    for (const Case& c : cases) {
        Bounds b;
        b.center = c.center;
        b.extents = c.size * 0.5f;
        EXPECT_EQ(f.Intersects(b), c.visible) << c.label;
    }
    EXPECT_TRUE(f.Contains({0, 0, 50}));
    EXPECT_FALSE(f.Contains({0, 0, -1}));
}

TEST_F(RenderTest, OrthographicFrustumIsABox) {
    Camera* cam = MakeCamera({0, 10, 0}, math::Euler(90, 0, 0), true);  // looking down
    // Looking down turns the view's up axis to world z, so this size limits z to 5 either way. The
    // inside box straddles x = 8.89, while the outside one starts at z = 5.2.
    cam->orthographicSize = 5;
    const Frustum f = cam->GetFrustum();
    Bounds inside, outside;
    inside.center = {8.8f, 0, 4.9f};  // x half width = 5 * 16/9
    inside.extents = {0.1f, 0.1f, 0.05f};
    outside.center = {0, 0, 5.3f};
    outside.extents = {0.1f, 0.1f, 0.1f};
    EXPECT_TRUE(f.Intersects(inside));
    EXPECT_FALSE(f.Intersects(outside));
}

TEST_F(RenderTest, TransformedBoundsEncloseTheRotatedBox) {
    Bounds unit;
    unit.extents = {0.5f, 0.5f, 0.5f};
    Bounds b = TransformBounds(unit, math::TRS({1, 2, 3}, math::Euler(0, 45, 0), {2, 1, 1}));
    EXPECT_NEAR(b.center.x, 1, 1e-5f);
    // Scaling makes the half sizes 1 in x and 0.5 in z; at 45 degrees both project onto x, giving
    // 1.5 * 0.7071 = 1.06.
    EXPECT_NEAR(b.extents.x, (1 + 0.5f) * std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
}

// The culling test of all six planes at once must answer as the plane-by-plane walk does, for
// boxes well inside, well outside, across the planes and touching them, under views turned so
// that normals of every sign (and zero components) occur.
TEST_F(RenderTest, BoxTestAgreesWithThePlaneByPlaneWalk) {
    auto walk = [](const Frustum& f, const Bounds& b) {
        for (const Plane& pl : f.Planes()) {
            // The corner furthest along the inward normal: if even this one is behind the plane,
            // the whole box is.
            const Vec3 far = b.center + Vec3(pl.normal.x >= 0 ? b.extents.x : -b.extents.x,
                                             pl.normal.y >= 0 ? b.extents.y : -b.extents.y,
                                             pl.normal.z >= 0 ? b.extents.z : -b.extents.z);
            if (pl.GetDistanceToPoint(far) < 0) return false;
        }
        return true;
    };
    const Quat turns[] = {kIdentity, math::Euler(90, 0, 0), math::Euler(-35, 170, 0), math::Euler(10, -80, 25)};
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        // The 24 bits kept fit a float exactly, so the quotient cannot round up to 1.
        return static_cast<float>(state >> 8) / 16777216.f;  // [0, 1)
    };
    int seen[2] = {0, 0};
    for (int k = 0; k < 8; ++k) {
        // Each turn is used twice, first in perspective, then orthographic.
        Camera* cam = MakeCamera({3.f * k, 1, -2.f * k}, turns[k % 4], k >= 4);
        cam->farClipPlane = 60;
        const Frustum f = cam->GetFrustum();
        for (int i = 0; i < 600; ++i) {
            Bounds b;
            b.center = cam->transform().Position() + Vec3(next() - 0.5f, next() - 0.5f, next() - 0.5f) * 140.f;
            // Every third box shrinks to a point, so zero extents are covered too.
            b.extents = Vec3(next(), next(), next()) * (i % 3 == 0 ? 0.f : 6.f);
            const bool expected = walk(f, b);
            ++seen[expected];
            ASSERT_EQ(f.Intersects(b), expected) << "camera " << k << " box " << i;
        }
        // A box whose far corner lies on a plane counts as crossing it.
        const Plane& top = f.Planes()[Frustum::Top];
        Bounds touching;
        // The plane's point nearest the origin. Rounding may leave it on either side, so the walk
        // gives the expected answer.
        touching.center = -top.normal * top.distance;
        EXPECT_EQ(f.Intersects(touching), walk(f, touching)) << "camera " << k;
    }
    // Agreement proves little unless both answers occur often.
    EXPECT_GT(seen[0], 100);
    EXPECT_GT(seen[1], 100);
}
