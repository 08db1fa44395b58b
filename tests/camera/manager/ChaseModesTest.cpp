// The vehicle and flight cameras behind a plain moving target: the automatic turn (its wait, its
// accelerating rate, the speed hysteresis), the pull back with speed, and the flight path pitch.
#include "FollowRigFixture.h"

#include "camera/configs/CarConfig.h"
#include "camera/configs/FlyConfig.h"
#include "camera/modes/FlyCameraMode.h"
#include "camera/modes/VehicleCameraMode.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"

#include <cmath>

namespace camera_test {
namespace {

using Game::Character::Configs::CarConfig;
using Game::Character::Configs::FlyConfig;
using Game::Character::Modes::FlyCameraMode;
using Game::Character::Modes::VehicleCameraMode;
using engine::Vec3;
constexpr float kDeg = engine::math::Deg2Rad;

class VehicleCameraTest : public FollowRigTest {
protected:
    VehicleCameraMode* mode = nullptr;
    CarConfig* table = nullptr;
    void SetUp() override {
        FollowRigTest::SetUp();
        addModes = [this](engine::Transform& rig) {
            mode = AddMode<VehicleCameraMode>(rig, "Vehicle", &table);
            return mode;
        };
    }
};

TEST_F(VehicleCameraTest, StandingStillOnlyThePitchReturnsAfterTheTimeout) {
    LoadDefaults();
    table->SetFloat("Default", "DefaultYRotation", 20);
    Frames(60);
    float yaw, pitch;
    CameraAngles(yaw, pitch);
    EXPECT_NEAR(pitch, -20 * kDeg, 1e-3f) << "held behind the car at the table's pitch";
    // A turn of the stick: 0.5 rad round and 0.25 rad up.
    engine::Input::SetAxis("Horizontal_R", 0.5f / 8);
    engine::Input::SetAxis("Vertical_R", 0.25f / 5);
    Frames(1);
    engine::Input::SetAxis("Horizontal_R", 0);
    engine::Input::SetAxis("Vertical_R", 0);
    CameraAngles(yaw, pitch);
    ASSERT_NEAR(yaw, 0.5f, 1e-3f);
    ASSERT_NEAR(pitch, -20 * kDeg + 0.25f, 1e-3f);
    Frames(50);  // within the timeout nothing turns
    CameraAngles(yaw, pitch);
    EXPECT_NEAR(pitch, -20 * kDeg + 0.25f, 1e-3f);
    Frames(250);
    CameraAngles(yaw, pitch);
    EXPECT_NEAR(pitch, -20 * kDeg, 1e-3f);
    EXPECT_NEAR(yaw, 0.5f, 1e-3f) << "a car at rest leaves the yaw where the player put it";
}

TEST_F(VehicleCameraTest, AtSpeedTurnsBehindTheTravelWithAnAcceleratingRateAndHysteresis) {
    LoadDefaults();
    const Vec3 east{30 / 3.6f, 0, 0};  // 30 km/h across the camera's view
    // The hold (1 s) and the wait after the last stick input (0.1 s + 1 s) come first.
    Drive(east, 50);
    EXPECT_FALSE(mode->AutoCameraVelocityTurn());
    std::vector<float> rates;
    for (int i = 0; i < 80 && rates.size() < 4; ++i) {
        Drive(east, 1);
        if (mode->AutoCameraVelocityTurn()) rates.push_back(mode->AutoRotSpeed());
    }
    // Nothing yet on the first frame (the rate restarts from its minimum), then x1.1 per frame.
    ASSERT_EQ(rates.size(), 4u);
    EXPECT_FLOAT_EQ(rates[0], 5);
    EXPECT_FLOAT_EQ(rates[1], 5.5f);
    EXPECT_FLOAT_EQ(rates[2], 6.05f);
    EXPECT_NEAR(rates[3], 6.655f, 1e-4f);
    Drive(east, 150);
    float yaw, pitch;
    CameraAngles(yaw, pitch);
    EXPECT_NEAR(yaw, 90 * kDeg, 1e-3f) << "behind the direction of travel";
    EXPECT_LE(mode->AutoRotSpeed(), 180.f);
    // Pulled back by Distance * clamp01(0.03 * v) at the filtered speed.
    EXPECT_NEAR(mode->RollbackDistance(), 2 * 0.03f * 30 / 3.6f, 1e-3f);
    EXPECT_NEAR(mode->TargetDistance(), 2 + 2 * 0.03f * 30 / 3.6f, 1e-2f);

    // Slower than the threshold (20 km/h) but above a tenth of it: still following.
    Drive({0, 0, 10 / 3.6f}, 200);
    EXPECT_TRUE(mode->AutoCameraVelocityTurn());
    CameraAngles(yaw, pitch);
    EXPECT_NEAR(yaw, 0, 1e-2f) << "turned to the new heading";
    // Below 2 km/h it lets go.
    Drive({0, 0, 1 / 3.6f}, 20);
    EXPECT_FALSE(mode->AutoCameraVelocityTurn());
}

TEST_F(VehicleCameraTest, CrossedTurnRateBoundsFromATextStillTurnTheCamera) {
    LoadDefaults();
    table->SetFloat("Default", "AutoTurnMinSpeed", 720);
    table->SetFloat("Default", "AutoTurnMaxSpeed", 1);
    Drive({30 / 3.6f, 0, 0}, 200);
    float yaw, pitch;
    CameraAngles(yaw, pitch);
    EXPECT_NEAR(yaw, 90 * kDeg, 1e-3f);
    EXPECT_TRUE(std::isfinite(mode->AutoRotSpeed()));
}

class FlyCameraTest : public FollowRigTest {
protected:
    FlyCameraMode* mode = nullptr;
    FlyConfig* table = nullptr;
    void SetUp() override {
        FollowRigTest::SetUp();
        addModes = [this](engine::Transform& rig) {
            mode = AddMode<FlyCameraMode>(rig, "Fly", &table);
            return mode;
        };
    }
};

TEST_F(FlyCameraTest, GlidingDownwardAtThirtyDegreesBringsThePitchThere) {
    LoadDefaults();
    const Vec3 glide = Vec3{0, -std::sin(30 * kDeg), std::cos(30 * kDeg)} * 10.f;
    Drive(glide, 1);
    // Held along the flight path for the first second.
    Drive(glide, 30);
    float yaw, pitch;
    CameraAngles(yaw, pitch);
    EXPECT_NEAR(pitch, -30 * kDeg, 1e-2f);
    Drive(glide, 30);
    // A look up with the stick; the automatic turn brings it back after the timeout.
    engine::Input::SetAxis("Vertical_R", 0.1f);
    Drive(glide, 1);
    engine::Input::SetAxis("Vertical_R", 0);
    CameraAngles(yaw, pitch);
    EXPECT_GT(pitch, -30 * kDeg + 0.3f);
    Drive(glide, 400);
    CameraAngles(yaw, pitch);
    EXPECT_NEAR(pitch, -30 * kDeg, 1e-3f);
    EXPECT_NEAR(yaw, 0, 1e-3f);
}

}  // namespace
}  // namespace camera_test
