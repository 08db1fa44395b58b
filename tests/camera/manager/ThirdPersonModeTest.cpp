// The follow camera on foot against hand-worked values: the dead-zone ellipse, the spring-less
// follow point, and the swing back behind the hero after a manual rotation.
#include "FollowRigFixture.h"

#include "camera/configs/ThirdPersonConfig.h"
#include "camera/modes/ThirdPersonCameraMode.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"

#include <cmath>

namespace camera_test {
namespace {

using Game::Character::Configs::ThirdPersonConfig;
using Game::Character::Modes::ThirdPersonCameraMode;
using engine::Vec3;
constexpr float kPi = engine::math::PI;

class ThirdPersonModeTest : public FollowRigTest {
protected:
    ThirdPersonCameraMode* mode = nullptr;
    ThirdPersonConfig* table = nullptr;
    engine::GameObject*& hero = target;
    float& heroYawDeg = targetYawDeg;

    void SetUp() override {
        FollowRigTest::SetUp();
        addModes = [this](engine::Transform& rig) {
            mode = AddMode<ThirdPersonCameraMode>(rig, "ThirdPerson", &table);
            return mode;
        };
    }
    void TearDown() override {
        ThirdPersonCameraMode::AutoAimProvider() = nullptr;
        engine::Input::SetButton("Aim", false);
        FollowRigTest::TearDown();
    }
    float CameraYaw() const {
        float yaw, pitch;
        CameraAngles(yaw, pitch);
        return yaw;
    }
};

TEST_F(ThirdPersonModeTest, FollowPointStaysInsideTheDeadZoneAndStopsAtItsEdge) {
    // Dead zone 1 across the view and 2 along it; the camera looks along +Z behind the hero.
    struct Case {
        Vec3 move;
        Vec3 expected;
    };
    const Case cases[] = {
        {{0.5f, 0, 0}, {0, 0, 0}},                  // inside, across
        {{0, 0, 1.5f}, {0, 0, 0}},                  // inside, along (beyond the half-width)
        {{1.5f, 0, 0}, {0.5f, 0, 0}},               // across: edge at 1
        {{0, 0, 3}, {0, 0, 1}},                     // along: edge at 2
        {{-3, 0, 4}, {-1.974720f, 0, 2.632959f}},   // radius |(0.6, 0, 1.6)| in that direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "move " << c.move.x << ", " << c.move.z);
        LoadDefaults();
        table->SetFloat("Default", "Spring", 0);
        table->SetVector2("Default", "DeadZone", {1, 2});
        Frames(60);
        ASSERT_LT(engine::math::Distance(mode->TargetPos(), Vec3{0.f}), 1e-5f);
        hero->transform().SetPosition(c.move);
        Frames(30);
        EXPECT_NEAR(mode->TargetPos().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(mode->TargetPos().y, 0, 1e-5f);
        EXPECT_NEAR(mode->TargetPos().z, c.expected.z, 1e-3f);
        EXPECT_NEAR(std::abs(CameraYaw()), 0, 1e-3f) << "the camera stays behind the hero";
        engine::World::Reset();
    }
}

TEST_F(ThirdPersonModeTest, WithoutSpringOrDeadZoneTheFollowPointIsTheFilteredPosition) {
    LoadDefaults();
    Frames(29);
    hero->transform().SetPosition({9, 0, 0});
    // One physics step: the newest of nine equally weighted samples is the moved one.
    Frames(1);
    EXPECT_NEAR(mode->TargetPos().x, 1, 1e-4f);
    Frames(8);
    EXPECT_NEAR(mode->TargetPos().x, 9, 1e-4f);
    // The camera looks at the follow point half a unit to its right, from the table's distance.
    const Vec3 look = camera->transform().Position() + camera->transform().Forward() * table->GetFloat("Distance");
    EXPECT_LT(engine::math::Distance(look, Vec3{9.5f, 0, 0}), 1e-3f);
}

TEST_F(ThirdPersonModeTest, SwingsBackBehindTheHeroOneSecondAfterAManualRotation) {
    // Facing +Z, and facing -Z where the yaw wraps at +-pi.
    for (float facing : {0.f, 180.f}) {
        SCOPED_TRACE(facing);
        heroYawDeg = facing;
        // Frames of 1/64 s keep the timers exact.
        const double dt = 1.0 / 64;
        LoadDefaults(dt);
        Frames(79, dt);  // past the activation hold
        const float behind = facing * engine::math::Deg2Rad;
        ASSERT_NEAR(std::remainder(CameraYaw() - behind, 2 * kPi), 0, 1e-4f);
        ASSERT_FALSE(mode->HasRotated());

        engine::Input::SetAxis("Horizontal_R", 0.1f);  // 0.8 rad at "RotationSpeedX" 8
        Frames(1, dt);
        engine::Input::SetAxis("Horizontal_R", 0);
        EXPECT_TRUE(mode->HasRotated());
        auto offset = [&] { return std::remainder(CameraYaw() - behind, 2 * kPi); };
        EXPECT_NEAR(offset(), 0.8f, 1e-4f);
        // Re-armed while the stick was touched within 0.1 s (6 frames), then 1 s of waiting:
        // the first frame with the countdown below zero is the 71st.
        for (int k = 1; k <= 70; ++k) {
            Frames(1, dt);
            ASSERT_NEAR(offset(), 0.8f, 1e-4f) << "frame " << k;
        }
        // Each frame turns 10 * dt * AutoResetSpeed = 10/64 of the remaining way.
        Frames(1, dt);
        EXPECT_NEAR(offset(), 0.8f * 54 / 64, 1e-4f);
        Frames(1, dt);
        EXPECT_NEAR(offset(), 0.8f * 54 / 64 * 54 / 64, 1e-4f);
        Frames(128, dt);
        EXPECT_NEAR(offset(), 0, 1e-3f);
        EXPECT_FALSE(mode->HasRotated()) << "back behind the hero";
        engine::World::Reset();
    }
}

TEST_F(ThirdPersonModeTest, ATableDistanceOfZeroPutsTheCameraOnTheLookPoint) {
    LoadDefaults();
    table->SetFloat("Default", "Distance", 0);
    hero->transform().SetPosition({0, 0, 3});
    Frames(30);
    const Vec3 cam = camera->transform().Position();
    ASSERT_TRUE(std::isfinite(cam.x) && std::isfinite(cam.y) && std::isfinite(cam.z));
    EXPECT_LT(engine::math::Distance(cam, mode->CameraTargetPoint()), 1e-3f);
    EXPECT_TRUE(std::isfinite(mode->LookPointFraction()));
}

TEST_F(ThirdPersonModeTest, EachAimPressTurnsTowardTheAutoAimTargetForItsDurationOnly) {
    const double dt = 1.0 / 64;  // exact sums of frame times
    LoadDefaults(dt);
    auto* enemy = engine::GameObject::Create("Enemy");
    enemy->transform().SetPosition({6, 0, 6});
    ThirdPersonCameraMode::AutoAimProvider() = [enemy] {
        return ThirdPersonCameraMode::AutoAim{true, enemy, Vec3{0, 1, 0}};
    };
    Frames(80, dt);  // past the activation hold, behind the hero
    auto yaw = [&] { return CameraYaw(); };
    ASSERT_NEAR(yaw(), 0, 1e-4f);
    engine::Input::SetButton("Aim", true);
    float last = yaw();
    int turning = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1, dt);
        if (yaw() > last + 1e-5f) ++turning;
        last = yaw();
    }
    // 0.2 s: 13 frames of 1/64 s, each turning toward the enemy on the right; then the swing-back
    // (no manual rotation) takes the camera behind the hero again while the button stays down.
    EXPECT_EQ(turning, 13);
    EXPECT_TRUE(mode->AutoAimPerformed());
    Frames(30, dt);
    EXPECT_NEAR(yaw(), 0, 1e-3f);
    engine::Input::SetButton("Aim", false);
    Frames(1, dt);
    EXPECT_FALSE(mode->AutoAimPerformed()) << "re-armed for the next press";
    engine::Input::SetButton("Aim", true);
    Frames(1, dt);
    EXPECT_GT(yaw(), 1e-3f);
}

}  // namespace
}  // namespace camera_test
