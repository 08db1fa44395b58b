// Eased blends, angle conversions, the critically damped smoothing and whole-file text IO.
#include "camera/CameraInstance.h"
#include "camera/utils/Debug.h"
#include "camera/utils/DebugDraw.h"
#include "camera/utils/GUIUtils.h"
#include "camera/utils/IO.h"
#include "camera/utils/Interpolation.h"
#include "camera/utils/Math.h"
#include "engine/core/Files.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

using namespace Game::Character::Utils;
constexpr float kPi = std::numbers::pi_v<float>;

TEST(Interpolation, EasedBlendsAtTheirKnownPoints) {
    // The weight is t + t^2 - t^3: at 0.5 that is 0.5 + 0.25 - 0.125 = 0.625.
    EXPECT_FLOAT_EQ(Interpolation::LerpS2(0, 100, 0.5f), 62.5f);
    EXPECT_FLOAT_EQ(Interpolation::LerpS2(0, 100, 1), 100);
    // This one runs backwards, from the second value at t = 0 to the first at t = 1.
    EXPECT_FLOAT_EQ(Interpolation::LerpS3(0, 100, 0), 100);
    EXPECT_FLOAT_EQ(Interpolation::LerpS3(0, 100, 1), 0);
    // The weight is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(Interpolation::LerpS(0, 100, 0.25f), 15.625f);
    // Not clamped: t beyond 1 extrapolates.
    EXPECT_FLOAT_EQ(Interpolation::Lerp(0, 10, 1.5f), 15);
    // The weight at t = 2 is -2, so the result is -10, on the far side of the start value.
    EXPECT_FLOAT_EQ(Interpolation::LerpS2(10, 20, 2), 10 + 10 * (2 + 4 - 8.f));
    // The same weight of 0.625 applies to each component; z goes from -4 by 8 * 0.625 to 1.
    const engine::Vec3 v = Interpolation::LerpS2(engine::Vec3{0, 10, -4}, engine::Vec3{100, 20, 4}, 0.5f);
    EXPECT_FLOAT_EQ(v.x, 62.5f);
    EXPECT_FLOAT_EQ(v.y, 16.25f);
    EXPECT_FLOAT_EQ(v.z, 1);
}

TEST(CameraMath, SphericalAndCartesianAreInverse) {
    struct Case {
        engine::Vec3 dir;
        float yaw, pitch;
    } cases[] = {
        {{0, 0, 1}, 0, 0},
        {{1, 0, 0}, kPi / 2, 0},
        {{0, 0, -1}, kPi, 0},
        {{0, 1, 0}, 0, kPi / 2},
        {{0, -0.7071068f, 0.7071068f}, 0, -kPi / 4},
    };
    // Angles are in radians. Yaw turns from +Z toward +X and pitch is positive upward. Straight up
    // has no heading and gives yaw 0, and straight back gives +pi, not -pi.
    for (const Case& c : cases) {
        float yaw = 0, pitch = 0;
        Math::ToSpherical(c.dir, yaw, pitch);
        EXPECT_NEAR(yaw, c.yaw, 1e-5f);
        EXPECT_NEAR(pitch, c.pitch, 1e-5f);
        engine::Vec3 back{0.f};
        Math::ToCartesian(yaw, pitch, back);
        EXPECT_NEAR(back.x, c.dir.x, 1e-5f);
        EXPECT_NEAR(back.y, c.dir.y, 1e-5f);
        EXPECT_NEAR(back.z, c.dir.z, 1e-5f);
    }
    // VectorXZ drops the height and scales the rest to length 1. A vertical vector leaves nothing
    // to scale and gives zero, not NaN; (3, 7, 4) has a flat length of 5 and gives 0.6 and 0.8.
    EXPECT_EQ(Math::VectorXZ({0, 5, 0}), engine::Vec3(0.f));
    engine::Vec3 xz = Math::VectorXZ({3, 7, 4});
    EXPECT_NEAR(xz.x, 0.6f, 1e-6f);
    EXPECT_NEAR(xz.z, 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(Math::Sqr(-3), 9);
}

TEST(CameraMath, CorrectRotationUpRemovesRollAndKeepsTheLookDirection) {
    engine::Quat q = engine::math::Euler(engine::Vec3{20, 30, 45});
    // Saved first, because the correction changes q in place.
    const engine::Vec3 forward = engine::math::Forward(q);
    Math::CorrectRotationUp(q);
    const engine::Vec3 f = engine::math::Forward(q);
    EXPECT_NEAR(engine::math::Distance(f, forward), 0, 1e-5f);
    // A right axis with no height means the 45 degrees of roll are gone.
    EXPECT_NEAR(engine::math::Right(q).y, 0, 1e-5f);
}

// Worked by hand from the smoothing formula: w = 2/T, x = w dt, e = 1/(1 + x + 0.48x^2 + 0.235x^3).
TEST(CriticallyDampedSmoothing, MatchesHandWorkedValues) {
    struct Case {
        const char* what;
        float current, target, velocity, smoothTime, dt;
        float result, velocityAfter;
    } cases[] = {
        // e = 1/1.22108 = 0.818947; temp = -2; v = 4e; result = 10 - 12e.
        {"from rest", 0, 10, 0, 1, 0.1f, 0.172636f, 3.275788f},
        // temp = 9.8; the result 1 + 8.8e passes the target, so it stops there.
        {"overshoot snaps to the target", 0, 1, 100, 1, 0.1f, 1, 0},
        // The smooth time is at least 0.0001: practically there in one step.
        {"smooth time 0", 0, 5, 0, 0, 0.1f, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SmoothDamp updates the velocity through this argument, so it works on a copy of the
        // table's value.
        float v = c.velocity;
        float r = engine::math::SmoothDamp(c.current, c.target, v, c.smoothTime, c.dt);
        EXPECT_NEAR(r, c.result, 1e-4f);
        // With the smooth time held at 0.0001 the formula leaves a velocity of about 0.1, not the
        // 0 in the row, so just the position is compared there.
        if (c.smoothTime > 0) {
            EXPECT_NEAR(v, c.velocityAfter, 1e-4f);
        }
    }
    // The angle form goes the short way across 360: 350 toward 10 aims at 370.
    float v = 0;
    // The way is +20, so the step from rest is temp = -4, the result 370 - (20 + 4)e and the
    // velocity 8e. The aim is not wrapped back to 10.
    float a = engine::math::SmoothDampAngle(350, 10, v, 1, 0.1f);
    EXPECT_NEAR(a, 370 - 24 * 0.818947f, 1e-3f);
    EXPECT_NEAR(v, 8 * 0.818947f, 1e-4f);
    // The vector form treats all components at once.
    engine::Vec3 vel{0.f};
    // x repeats the "from rest" row and z mirrors it.
    engine::Vec3 p = engine::math::SmoothDamp(engine::Vec3{0.f}, engine::Vec3{10, 0, -10}, vel, 1, 0.1f);
    EXPECT_NEAR(p.x, 0.172636f, 1e-4f);
    EXPECT_NEAR(p.z, -0.172636f, 1e-4f);
}

class IOFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run side by side out of each
        // other's files.
        dir = (std::filesystem::temp_directory_path() / ("herocity-camio-" + std::to_string(::getpid())))
                  .string();
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(IOFiles, ReadGivesNoneForMissingFilesAndTheTextOtherwise) {
    // A missing file gives no value, which callers can tell from an empty file, whose value is an
    // empty string.
    EXPECT_FALSE(IO::ReadTextFile(dir + "/none.json"));
    IO::WriteTextFile(dir + "/empty.txt", "");
    ASSERT_TRUE(IO::ReadTextFile(dir + "/empty.txt"));
    EXPECT_EQ(*IO::ReadTextFile(dir + "/empty.txt"), "");
    // Written through the engine so that the file really begins with the mark. Reading must drop
    // those three bytes and keep the two-byte letter inside the text.
    engine::Files::WriteAllText(dir + "/bom.txt", "\xEF\xBB\xBF{\"a\":\"\xC3\xA9\"}");
    EXPECT_EQ(*IO::ReadTextFile(dir + "/bom.txt"), "{\"a\":\"\xC3\xA9\"}");
    IO::WriteTextFile(dir + "/t.txt", "h\xC3\xA9llo");
    EXPECT_EQ(*engine::Files::ReadAllText(dir + "/t.txt"), "h\xC3\xA9llo");
    // One byte for each of the four plain letters and two for the accented one.
    EXPECT_EQ(std::filesystem::file_size(dir + "/t.txt"), 6u);  // no byte-order mark written
}

TEST_F(IOFiles, FailuresReachTheCallerAsErrors) {
    IO::WriteTextFile(dir + "/plain", "x");
    // "plain" is a regular file, so no path can lie below it. This fails whatever rights the user
    // has, unlike a write to a protected folder.
    EXPECT_THROW(IO::WriteTextFile(dir + "/plain/below.txt", "y"), IO::Error);
}

TEST(GUIUtilsRows, SliderClampsAndVectorFieldsStopAtTheFirstBadText) {
    // A value of 150 shown on a 20..100 slider becomes 100, which counts as a change.
    EXPECT_FLOAT_EQ(GUIUtils::ClampToSlider(20, 100, 150), 100);
    EXPECT_FLOAT_EQ(GUIUtils::ClampToSlider(20, 100, 50), 50);
    float v[3] = {1, 2, 3};
    // The fields are taken in order. 4.5 is stored, "abc" ends the work, and the valid "9" after
    // it is not used; what was stored before stays.
    GUIUtils::ApplyFields({"4.5", "abc", "9"}, v, 3);
    EXPECT_FLOAT_EQ(v[0], 4.5f);
    EXPECT_FLOAT_EQ(v[1], 2);
    EXPECT_FLOAT_EQ(v[2], 3);
    // An exponent is accepted, while empty text counts as bad and leaves the old 3.
    GUIUtils::ApplyFields({"-0.25", "1e2", ""}, v, 3);
    EXPECT_FLOAT_EQ(v[0], -0.25f);
    EXPECT_FLOAT_EQ(v[1], 100);
    EXPECT_FLOAT_EQ(v[2], 3);
    EXPECT_EQ(GUIUtils::NumberText(0.5f), "0.5");
}

class DebugSpheres : public ::testing::Test {
protected:
    // DebugDraw sits on a scene object, so a new world starts with fresh slots. The second reset
    // leaves no spheres for later tests.
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }
};

TEST_F(DebugSpheres, TheTwentyFirstReplacesTheOneWithTheFewestFramesLeft) {
    DebugDraw* draw = DebugDraw::Instance();
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->gameObject().Name(), "DebugDraw");
    EXPECT_EQ(draw->transform().Parent()->gameObject().Name(), Game::Character::CameraInstance::kRootName);
    // Filling runs from slot 19 down to slot 0, so the first sphere, with 100 frames, lands in 19
    // and the last, with 119, in 0.
    for (int i = 0; i < 20; ++i) draw->Sphere({float(i), 0, 0}, 0.5f, engine::Color::Red(), 100 + i);
    // New spheres fill the empty slots from the last one, each with the requested scale.
    EXPECT_EQ(draw->Slots()[19].timer, 100);
    EXPECT_EQ(draw->Slots()[0].timer, 119);
    EXPECT_EQ(draw->Slots()[0].sphere.Get()->transform().LocalScale(), engine::Vec3(0.5f));
    // No slot is empty now, so slot 19 with its 100 frames gives way. No frame has run, so the
    // timers still hold the requested numbers.
    draw->Sphere({50, 0, 0}, 2, engine::Color::Blue(), 7);
    int found = 0;
    for (const auto& s : draw->Slots()) {
        EXPECT_NE(s.timer, 100);  // the one with 100 frames left was taken
        if (s.timer == 7) {
            ++found;
            EXPECT_EQ(s.sphere.Get()->transform().Position(), engine::Vec3(50, 0, 0));
            EXPECT_EQ(s.sphere.Get()->transform().LocalScale(), engine::Vec3(2.f));
        }
    }
    EXPECT_EQ(found, 1);
}

TEST_F(DebugSpheres, SpheresHideWhenTheirFramesRunOutAndAreReusedFirst) {
    DebugDraw* draw = DebugDraw::Instance();
    draw->Sphere({0, 0, 0}, 1, engine::Color::Red(), 1);
    engine::GameObject* first = draw->Slots()[19].sphere.Get();
    // A sphere asked for one frame is still shown after the first frame and hidden by the second.
    engine::World::Get().Frame(0.02);
    EXPECT_TRUE(first->ActiveSelf());
    engine::World::Get().Frame(0.02);
    EXPECT_FALSE(first->ActiveSelf());
    // The hidden sphere in slot 19 is taken again before slot 18 gets one, so repeated calls do
    // not pile up objects.
    draw->Sphere({1, 0, 0}, 1, engine::Color::Red(), 5);
    EXPECT_EQ(draw->Slots()[19].sphere.Get(), first);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_FALSE(draw->Slots()[18].sphere.Get());
}

TEST_F(DebugSpheres, NullSafeSceneHelpers) {
    // These three calls pass if they return at all: null has to be accepted without effect.
    Debug::SetVisible(nullptr, false, true);
    Debug::SetActive(nullptr, true);
    Debug::Destroy(nullptr, false);
    EXPECT_FALSE(Debug::IsActive(nullptr));
    engine::GameObject* body = engine::CreatePrimitive(engine::PrimitiveType::Box, "Body");
    engine::GameObject* arm = engine::CreatePrimitive(engine::PrimitiveType::Box, "Arm", &body->transform());
    // The arm is switched off to show that the call including children also reaches inactive ones.
    arm->SetActive(false);
    // The last argument decides about the children: false hides the body's own mesh alone, and
    // true below hides the arm's too.
    Debug::SetVisible(body, false, false);
    EXPECT_FALSE(body->GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_TRUE(arm->GetComponent<engine::MeshRenderer>()->Enabled());
    Debug::SetVisible(body, false, true);
    EXPECT_FALSE(arm->GetComponent<engine::MeshRenderer>()->Enabled());
    Debug::SetActive(body, false);
    EXPECT_FALSE(Debug::IsActive(body));
}

}  // namespace
