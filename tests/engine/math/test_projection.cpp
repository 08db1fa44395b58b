// Left-handed view and projection matrices producing OpenGL clip space.
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Projection.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"

namespace engine::math {
namespace {

using test::VecNear;

bool MatNear(const Mat4& a, const Mat4& b, float tol) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > tol) return false;
    return true;
}

TEST(MathProjection, PerspectiveStraightAheadIsTheCentre) {
    Mat4 p = Perspective(60.f, 16.f / 9.f, 0.3f, 1000.f);
    for (float d : {0.5f, 1.f, 10.f, 250.f}) {
        Vec3 ndc = MultiplyPoint(p, Vec3{0, 0, d});
        EXPECT_NEAR(ndc.x, 0.f, 1e-6f);
        EXPECT_NEAR(ndc.y, 0.f, 1e-6f);
        EXPECT_GT(ndc.z, -1.f);
        EXPECT_LT(ndc.z, 1.f);
        EXPECT_GT(MultiplyPoint(p, Vec3{1, 0, d}).x, 0.f);   // right is +x
        EXPECT_GT(MultiplyPoint(p, Vec3{0, 1, d}).y, 0.f);   // above is +y
        EXPECT_LT(MultiplyPoint(p, Vec3{-1, 0, d}).x, 0.f);
        EXPECT_LT(MultiplyPoint(p, Vec3{0, -1, d}).y, 0.f);
    }
    // Depth: near plane -1, far plane +1, increasing with distance.
    EXPECT_NEAR(MultiplyPoint(p, Vec3{0, 0, 0.3f}).z, -1.f, 1e-5f);
    EXPECT_NEAR(MultiplyPoint(p, Vec3{0, 0, 1000.f}).z, 1.f, 1e-5f);
    EXPECT_LT(MultiplyPoint(p, Vec3{0, 0, 5}).z, MultiplyPoint(p, Vec3{0, 0, 6}).z);
    // w_clip is the distance along +Z.
    EXPECT_NEAR((p * Vec4(3, -2, 7, 1)).w, 7.f, 1e-6f);
}

TEST(MathProjection, PerspectiveFieldOfViewAndAspect) {
    const float fov = 60.f, aspect = 2.f, d = 10.f;
    Mat4 p = Perspective(fov, aspect, 0.1f, 100.f);
    float halfH = d * std::tan(0.5f * fov * Deg2Rad);
    EXPECT_NEAR(MultiplyPoint(p, Vec3{0, halfH, d}).y, 1.f, 1e-5f);   // top edge
    EXPECT_NEAR(MultiplyPoint(p, Vec3{0, -halfH, d}).y, -1.f, 1e-5f);
    EXPECT_NEAR(MultiplyPoint(p, Vec3{halfH * aspect, 0, d}).x, 1.f, 1e-5f);  // right edge
    EXPECT_NEAR(MultiplyPoint(p, Vec3{-halfH * aspect, 0, d}).x, -1.f, 1e-5f);
}

TEST(MathProjection, OrthographicSizeIsHalfTheHeight) {
    Mat4 o = Orthographic(5.f, 1.5f, 0.3f, 100.f);
    EXPECT_NEAR(MultiplyPoint(o, Vec3{0, 0, 20}).x, 0.f, 0.f);  // straight ahead: the centre
    EXPECT_NEAR(MultiplyPoint(o, Vec3{0, 0, 20}).y, 0.f, 0.f);
    EXPECT_TRUE(VecNear(MultiplyPoint(o, Vec3{7.5f, 5.f, 0.3f}), Vec3{1, 1, -1}, 1e-5f));
    EXPECT_TRUE(VecNear(MultiplyPoint(o, Vec3{-7.5f, -5.f, 100.f}), Vec3{-1, -1, 1}, 1e-5f));
    // No perspective: the screen position does not depend on the distance.
    EXPECT_NEAR(MultiplyPoint(o, Vec3{2, 1, 1}).x, MultiplyPoint(o, Vec3{2, 1, 90}).x, 1e-6f);
    EXPECT_GT(MultiplyPoint(o, Vec3{1, 0, 10}).x, 0.f);
    EXPECT_GT(MultiplyPoint(o, Vec3{0, 1, 10}).y, 0.f);
}

TEST(MathProjection, ViewOfAPlacedCamera) {
    Mat4 p = Perspective(60.f, 1.f, 0.3f, 1000.f);
    const Vec3 positions[] = {{0, 0, 0}, {10, 2, -5}, {-3, 40, 7}};
    const Quat rotations[] = {kIdentity, Euler(0, 90, 0), Euler(30, -45, 0), Euler(-20, 170, 15),
                              LookRotation(Vec3{1, -1, 2})};
    for (const Vec3& pos : positions)
        for (const Quat& rot : rotations) {
            Mat4 vp = p * View(pos, rot);
            for (float d : {1.f, 25.f}) {
                Vec3 ahead = pos + Forward(rot) * d;
                Vec3 c = MultiplyPoint(vp, ahead);
                EXPECT_NEAR(c.x, 0.f, 1e-4f);
                EXPECT_NEAR(c.y, 0.f, 1e-4f);
                EXPECT_GT(MultiplyPoint(vp, ahead + Right(rot)).x, 0.f);
                EXPECT_NEAR(MultiplyPoint(vp, ahead + Right(rot)).y, 0.f, 1e-4f);
                EXPECT_GT(MultiplyPoint(vp, ahead + Up(rot)).y, 0.f);
                EXPECT_NEAR(MultiplyPoint(vp, ahead + Up(rot)).x, 0.f, 1e-4f);
            }
            // View space keeps the camera's frame: forward is +Z, right +X, up +Y.
            Mat4 v = View(pos, rot);
            EXPECT_TRUE(VecNear(MultiplyPoint3x4(v, pos + Forward(rot) * 3.f), Vec3{0, 0, 3}, 1e-4f));
            EXPECT_TRUE(VecNear(MultiplyPoint3x4(v, pos + Right(rot) * 2.f), Vec3{2, 0, 0}, 1e-4f));
            EXPECT_TRUE(VecNear(MultiplyPoint3x4(v, pos + Up(rot)), Vec3{0, 1, 0}, 1e-4f));
        }
}

TEST(MathProjection, YawedCameraSeesWorldDirections) {
    // A camera yawed +90 looks along +X; its right is world -Z.
    Mat4 vp = Perspective(60.f, 1.f, 0.3f, 100.f) * View(vec3::Zero, Euler(0, 90, 0));
    Vec3 c = MultiplyPoint(vp, Vec3{10, 0, 0});
    EXPECT_NEAR(c.x, 0.f, 1e-5f);
    EXPECT_NEAR(c.y, 0.f, 1e-5f);
    EXPECT_GT(MultiplyPoint(vp, Vec3{10, 0, -1}).x, 0.f);
    EXPECT_GT(MultiplyPoint(vp, Vec3{10, 1, 0}).y, 0.f);
    // A camera pitched down 90 looks at the ground; its up is world forward.
    Mat4 down = Perspective(60.f, 1.f, 0.3f, 100.f) * View(Vec3{0, 10, 0}, Euler(90, 0, 0));
    EXPECT_NEAR(MultiplyPoint(down, vec3::Zero).x, 0.f, 1e-5f);
    EXPECT_NEAR(MultiplyPoint(down, vec3::Zero).y, 0.f, 1e-5f);
    EXPECT_GT(MultiplyPoint(down, Vec3{0, 0, 1}).y, 0.f);
    EXPECT_GT(MultiplyPoint(down, Vec3{1, 0, 0}).x, 0.f);
}

TEST(MathProjection, LookAtLH) {
    Vec3 eye{4, 3, -8}, target{-1, 0, 2};
    EXPECT_TRUE(MatNear(LookAtLH(eye, target), View(eye, LookRotation(target - eye)), 1e-6f));
    Mat4 vp = Perspective(50.f, 1.3f, 0.1f, 100.f) * LookAtLH(eye, target);
    Vec3 c = MultiplyPoint(vp, target);
    EXPECT_NEAR(c.x, 0.f, 1e-5f);
    EXPECT_NEAR(c.y, 0.f, 1e-5f);
    EXPECT_GT(MultiplyPoint(vp, target + Vec3{0, 1, 0}).y, 0.f);  // world up appears up
    // The target lies at its distance along +Z in view space.
    EXPECT_NEAR(MultiplyPoint3x4(LookAtLH(eye, target), target).z, Distance(eye, target), 1e-4f);
}

TEST(MathProjection, TRSAndInverse) {
    Vec3 pos{1, -2, 3}, scale{2, 0.5f, 3};
    Quat rot = Euler(10, 70, -25);
    Mat4 m = TRS(pos, rot, scale);
    const Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 9}};
    for (const Vec3& p : points) {
        EXPECT_TRUE(VecNear(MultiplyPoint3x4(m, p), pos + rot * (scale * p), 1e-5f));
        EXPECT_TRUE(VecNear(MultiplyPoint(m, p), pos + rot * (scale * p), 1e-5f));
        EXPECT_TRUE(VecNear(MultiplyVector(m, p), rot * (scale * p), 1e-5f));
        EXPECT_TRUE(VecNear(MultiplyPoint3x4(InverseTRS(pos, rot, scale), MultiplyPoint3x4(m, p)), p, 1e-5f));
    }
    EXPECT_TRUE(MatNear(InverseTRS(pos, rot, scale) * m, Mat4(1.f), 1e-5f));
    EXPECT_TRUE(MatNear(InverseTRS(pos, rot, scale), glm::inverse(m), 1e-5f));
    EXPECT_TRUE(MatNear(View(pos, rot), glm::inverse(TRS(pos, rot)), 1e-5f));
    EXPECT_TRUE(MatNear(TRS(vec3::Zero, kIdentity), Mat4(1.f), 0.f));
    // A zero scale does not divide by zero.
    Mat4 flat = InverseTRS(pos, rot, Vec3{1, 0, 1});
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(flat[c][r]));
}

TEST(MathProjection, NoMirroring) {
    // A clockwise triangle seen from the camera stays clockwise on screen (same winding).
    Mat4 vp = Perspective(60.f, 1.f, 0.3f, 100.f) * View(Vec3{2, 1, -3}, Euler(15, 40, 0));
    Quat rot = Euler(15, 40, 0);
    Vec3 centre = Vec3{2, 1, -3} + Forward(rot) * 10.f;
    // Up, right-down, left-down in the camera's axes: clockwise as seen by the camera.
    Vec3 a = centre + Up(rot), b = centre + Right(rot) - Up(rot), c = centre - Right(rot) - Up(rot);
    Vec3 sa = MultiplyPoint(vp, a), sb = MultiplyPoint(vp, b), sc = MultiplyPoint(vp, c);
    float signedArea = (sb.x - sa.x) * (sc.y - sa.y) - (sb.y - sa.y) * (sc.x - sa.x);
    EXPECT_LT(signedArea, 0.f);  // negative area in x-right, y-up: clockwise
}

}  // namespace
}  // namespace engine::math
