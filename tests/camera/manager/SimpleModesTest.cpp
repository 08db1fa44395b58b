// The death, shop and empty camera modes.
#include "CameraRigFixture.h"

#include "camera/configs/DeadConfig.h"
#include "camera/configs/EmptyConfig.h"
#include "camera/modes/DeadCameraMode.h"
#include "camera/modes/EmptyCameraMode.h"
#include "camera/modes/ShopCameraMode.h"
#include "camera/utils/Math.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"

#include <cmath>

namespace camera_test {
namespace {

using Game::Character::Configs::DeadConfig;
using Game::Character::Modes::DeadCameraMode;
using Game::Character::Modes::EmptyCameraMode;
using Game::Character::Modes::ShopCameraMode;
constexpr float kPi = engine::math::PI;

// Puts one object per mode on the shared rig. The three pointers stay null until the rig calls
// extraModes, so a test has to load the rig before it uses them.
class SimpleModesTest : public CameraRigTest {
protected:
    DeadCameraMode* dead = nullptr;
    ShopCameraMode* shop = nullptr;
    EmptyCameraMode* empty = nullptr;

    // The base SetUp runs first so that it cannot overwrite the start mode and the hook set here.
    void SetUp() override {
        CameraRigTest::SetUp();
        startMode = "";  // each test activates its mode with no blend
        extraModes = [this](engine::Transform& rig) {
            auto* d = engine::GameObject::Create("Dead", &rig);
            // The table is added before the mode, so it is already on the object when the mode
            // component arrives.
            d->AddComponent<DeadConfig>();
            dead = d->AddComponent<DeadCameraMode>();
            shop = engine::GameObject::Create("Shop", &rig)->AddComponent<ShopCameraMode>();
            auto* e = engine::GameObject::Create("Empty", &rig);
            e->AddComponent<Game::Character::Configs::EmptyConfig>();
            empty = e->AddComponent<EmptyCameraMode>();
        };
    }
};

// Shifts a finite angle by whole turns into -pi..pi. A yaw step from 3.1 to -3.1 gives -6.2, which
// becomes about 0.083, the small turn that really happened.
float WrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

TEST_F(SimpleModesTest, DeathCameraCirclesAtFixedPitchAndDistance) {
    Load();
    Frame();
    camera->transform().SetPosition({3, 1, -4});  // the pitch it starts with does not matter
    ASSERT_EQ(manager->SetMode(Modes::Type::Dead), dead);
    auto* table = dead->Configuration();
    ASSERT_NE(table, nullptr);
    // With collision off, the orbit alone decides how far the camera is from the target.
    table->SetBool("Default", "Collision", false);
    const float distance = engine::math::Distance(CamPos(), target->transform().Position());
    const float speed = table->GetFloat("RotationSpeed");
    // The table holds degrees. A positive pitch looks up, so a positive table angle turns into a
    // downward look.
    const float pitch = -table->GetFloat("Angle") * engine::math::Deg2Rad;
    // One frame runs before the first yaw is read, so the loop compares two yaws that both come
    // from the running orbit.
    Frame();
    float lastYaw = dead->Yaw();
    const double dt = 1.0 / 60;
    for (int i = 0; i < 120; ++i) {
        Frame(dt);
        EXPECT_NEAR(WrapAngle(dead->Yaw() - lastYaw), speed * dt, 1e-4f) << i;
        lastYaw = dead->Yaw();
        EXPECT_FLOAT_EQ(dead->Pitch(), pitch);
        EXPECT_NEAR(engine::math::Distance(CamPos(), target->transform().Position()), distance, 1e-3f);
        // Reads the pitch back from the camera's real look direction, so the mode's own number and
        // the view have to agree.
        float yaw, camPitch;
        Game::Character::Utils::Math::ToSpherical(camera->transform().Forward(), yaw, camPitch);
        EXPECT_NEAR(camPitch, pitch, 1e-4f);
    }
    EXPECT_EQ(camera->fieldOfView, table->GetFloat("FOV"));
}

TEST_F(SimpleModesTest, ShopCameraEasesOnePercentPerFrameToTheFinder) {
    Load();
    auto* stand = engine::GameObject::Create("Stand");
    stand->transform().SetPosition({20, 0, 0});
    auto* preview = engine::GameObject::Create("Preview", &stand->transform());
    preview->transform().SetLocalPosition({5, 1, 3});
    // The target is set before the mode starts, because the finder is placed on activation from
    // the target's parent and local position.
    manager->SetCameraTarget(preview);
    Frame();
    ASSERT_EQ(manager->SetMode(Modes::Type::Shop), shop);
    engine::GameObject* finder = shop->PositionFinder();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->Name(), "Position Finder");
    EXPECT_EQ(finder->transform().Parent(), &stand->transform());
    // Height and depth come from the preview's (5, 1, 3), while x becomes -2 in the stand's space.
    // In the world that is (18, 1, 3), looking along +X at the preview.
    EXPECT_EQ(finder->transform().LocalPosition(), Vec3(-2, 1, 3));
    EXPECT_NEAR(engine::math::Angle(finder->transform().Forward(), preview->transform().Position() -
                                                                     finder->transform().Position()),
                0, 0.01f);
    const Vec3 spot = finder->transform().Position();
    float remaining = engine::math::Distance(CamPos(), spot);
    for (int i = 0; i < 30; ++i) {
        Frame();
        float now = engine::math::Distance(CamPos(), spot);
        // The ratio is taken against the previous frame, so 1% of what is left goes per frame;
        // after 30 frames about 74% of the way remains.
        EXPECT_NEAR(now / remaining, 0.99f, 1e-4f) << i;
        remaining = now;
    }
    // A new preview target moves the finder at once; the camera then eases toward it.
    auto* other = engine::GameObject::Create("Other", &stand->transform());
    other->transform().SetLocalPosition({0, 2, -4});
    manager->SetCameraTarget(other);
    EXPECT_EQ(finder->transform().LocalPosition(), Vec3(-2, 2, -4));
    const Vec3 newSpot = finder->transform().Position();
    // The destination has changed, so the old remaining distance no longer serves as the base of
    // the ratio.
    remaining = engine::math::Distance(CamPos(), newSpot);
    Frame();
    EXPECT_NEAR(engine::math::Distance(CamPos(), newSpot) / remaining, 0.99f, 1e-4f);
}

TEST_F(SimpleModesTest, EmptyCameraLooksAtTheTargetOnceAndThenLeavesTheCamera) {
    Load();
    target->transform().SetPosition({4, 0, 4});
    Frame();
    ASSERT_EQ(manager->SetMode(Modes::Type::None), empty);
    // No frame runs between SetMode and this check, so the activation itself must have turned the
    // camera.
    const Vec3 toTarget = target->transform().Position() - CamPos();
    EXPECT_NEAR(engine::math::Angle(camera->transform().Forward(), toTarget), 0, 0.01f);
    // A cutscene moves the camera itself; the mode does not fight it.
    camera->transform().SetPosition({-3, 7, 1});
    for (int i = 0; i < 10; ++i) Frame();
    // Compared exactly: even a slight pull toward the target over the ten frames would show.
    EXPECT_EQ(CamPos(), Vec3(-3, 7, 1));
    EXPECT_FALSE(camera->orthographic);
}

}  // namespace
}  // namespace camera_test
