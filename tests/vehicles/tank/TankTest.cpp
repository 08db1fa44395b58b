// The tank on the game's own template: skid steering torques, entering with a crew aboard, the
// turret on its hinge and the barrel within its elevation limits while it aims and fires.
#include "content/combat/CombatTemplates.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/PoolManager.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "combat/RangeWeaponProjectile.h"
#include "player/HitEntity.h"
#include "vehicles/Autopilot.h"
#include "vehicles/DrivableTank.h"
#include "vehicles/TankController.h"
#include "vehicles/TankGunController.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Game::Vehicle;
using engine::GameObject;
using engine::Vec3;

namespace {

// Drives the tank from the game's template in a running physics world. SetUp registers layers and
// templates before the pool creates the tank, places it on flat ground and lets it settle for a
// second, so tests begin with a tank at rest. A test then seats the driver, sets input axes or
// calls the controllers directly, and advances the world in 0.02 s frames. What it checks is read
// back from the tank's transforms, wheels, joint and rigidbody.
class TankTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Input::Reset();
        engine::RegisterPhysicsLayers();
        content::combat::RegisterCombatTemplates();
        content::vehicles::RegisterVehicleTemplates();
        GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        auto* ground = GameObject::Create("Ground");
        ground->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
        // The box is 1 high and centred at -0.5, which puts its top at 0, the height the tank is
        // placed at.
        ground->transform().SetPosition(Vec3(0.f, -0.5f, 0.f));
        ground->AddComponent<engine::BoxCollider>(Vec3(2000.f, 1.f, 2000.f));
        tank = PoolManager::Instance()->GetFromPool<DrivableTank>(engine::Templates::Get(content::vehicles::kTank),
                                                                 Vec3(0.f));
        driver = GameObject::Create("Driver")->AddComponent<Game::Character::HitEntity>();
        Run(1.0);
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::World::Reset();
    }
    static void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame count; plain truncation could lose a frame when
        // the division lands just below a whole number.
        for (int i = 0; i < int(seconds / 0.02 + 0.5); ++i) engine::World::Get().Frame(0.02);
    }
    // Gives null when the tank has no controller or one of another type, so tests check it before
    // use.
    TankController* Controller() const { return dynamic_cast<TankController*>(tank->controller()); }

    DrivableTank* tank = nullptr;
    Game::Character::HitEntity* driver = nullptr;
};

TEST_F(TankTest, ParkedTankRestsOnItsTracksWithTheTurretOnItsHinge) {
    EXPECT_NEAR(tank->transform().Position().y, 0.f, 0.1f);
    EXPECT_GT(tank->transform().Up().y, 0.999f);
    GameObject* tower = tank->Tower.Get();
    ASSERT_NE(tower, nullptr);
    // The turret stays seated on the hull.
    EXPECT_LT(glm::length(tower->transform().Position() - tank->transform().TransformPoint(Vec3(0.f, 1.5f, 0.f))), 0.05f);
}

TEST_F(TankTest, TracksPullByThrottleAndSteer) {
    tank->Drive(driver);
    TankController* c = Controller();
    ASSERT_NE(c, nullptr);
    Run(0.2);
    const engine::WheelCollider& left = *c->LeftWheels().front();
    const engine::WheelCollider& right = *c->RightWheels().front();
    ASSERT_TRUE(left.IsGrounded() && right.IsGrounded());
    // Read once: no frame runs in the loop below, so the speed, and with it the curve value, stays
    // the same for all cases.
    const float curve = c->EngineTorqueCurve(c->SpeedFigure());
    struct Case {
        float motor, steer;
        float left, right;  // in units of EngineTorque x curve
    };
    // The expected shares fit motor plus or minus steer, limited to -1..1. Full throttle with full
    // right steer gives the left track 2, cut to 1, and the right track 0; steer alone drives the
    // tracks against each other.
    for (Case k : {Case{1.f, 0.f, 1.f, 1.f}, Case{1.f, 1.f, 1.f, 0.f}, Case{1.f, -1.f, 0.f, 1.f},
                   Case{0.f, 1.f, 1.f, -1.f}, Case{0.f, 0.f, 0.f, 0.f}}) {
        c->SetInputs(k.motor, k.steer);
        EXPECT_NEAR(c->MotorTorqueFor(left, 1.f), k.left * c->EngineTorque * curve, 1e-3f) << k.motor << k.steer;
        EXPECT_NEAR(c->MotorTorqueFor(right, -1.f), k.right * c->EngineTorque * curve, 1e-3f) << k.motor << k.steer;
    }
}

TEST_F(TankTest, DrivesAndTurnsOnTheSpot) {
    tank->Drive(driver);
    engine::Input::SetAxis("Vertical", 1.f);
    Run(4.0);
    EXPECT_GT(tank->Speed(), 15.f);
    engine::Input::SetAxis("Vertical", 0.f);
    // Lets the tank slow down without throttle before the heading is taken, so the turn is
    // measured apart from the drive.
    Run(4.0);
    const float yaw0 = engine::math::EulerAngles(tank->transform().Rotation()).y;
    engine::Input::SetAxis("Horizontal", 1.f);
    Run(3.0);
    const float yaw1 = engine::math::EulerAngles(tank->transform().Rotation()).y;
    // remainder takes the shorter way round the circle: from 350 to 10 degrees the plain
    // difference is -340, but this gives 20.
    EXPECT_GT(std::fabs(std::remainder(yaw1 - yaw0, 360.f)), 30.f);
    EXPECT_GT(tank->transform().Up().y, 0.98f);
    // Leaving puts the tracks on a hard brake.
    engine::Input::Reset();
    // The wheels are collected before GetOut, so the brake check does not depend on the controller
    // still being there afterwards.
    std::vector<engine::WheelCollider*> wheels = Controller()->LeftWheels();
    for (engine::WheelCollider* w : Controller()->RightWheels()) wheels.push_back(w);
    tank->GetOut();
    for (engine::WheelCollider* w : wheels) EXPECT_FLOAT_EQ(w->BrakeTorque(), 2500.f);
}

TEST_F(TankTest, NotEnterableWhileItsCrewSitsInItAlive) {
    EXPECT_TRUE(tank->IsAbleToEnter());
    // The crew counts because its Autopilot sits on a child of the tank.
    auto* crew = GameObject::Create("Crew", &tank->transform())->AddComponent<Autopilot>();
    EXPECT_FALSE(tank->IsAbleToEnter());
    crew->DriverWasKilled = true;
    EXPECT_TRUE(tank->IsAbleToEnter());
    // Cleared again so that DriverExit is tested on its own; either flag is enough to free the
    // tank.
    crew->DriverWasKilled = false;
    crew->DriverExit = true;
    EXPECT_TRUE(tank->IsAbleToEnter());
}

TEST_F(TankTest, TheBarrelKeepsWithinTenDownAndTwentyFiveUpWhileItAimsAndFires) {
    tank->Drive(driver);
    TankGunController* gun = tank->gunController();
    ASSERT_NE(gun, nullptr);
    // Angles run from 0 to 360 with down positive, so the allowed range wraps through zero: 335 to
    // 360 and 0 to 10. An input of 320 means 40 up and is held at 335, which is 25 up.
    for (auto [e, clamped] : {std::pair{5.f, 5.f}, {15.f, 10.f}, {350.f, 350.f}, {320.f, 335.f}, {0.f, 0.f}})
        EXPECT_FLOAT_EQ(gun->ClampElevation(e), clamped) << e;
    ASSERT_NE(gun->joint(), nullptr);
    EXPECT_TRUE(gun->joint()->UseLimits());
    EXPECT_FLOAT_EQ(gun->joint()->Limits().max, 160.f);
    ASSERT_NE(gun->launcher(), nullptr);

    GameObject* barrel = tank->MainGun.Get();
    // Both start at level, so each moves only once the barrel has passed below or above it.
    float lowest = 0.f, highest = 0.f;
    // Targets high above, low in front, behind and to the sides; the gun fires at each.
    const Vec3 targets[] = {{0.f, 60.f, 20.f}, {0.f, -5.f, 8.f}, {30.f, 2.f, 0.f}, {-10.f, 40.f, -30.f},
                            {0.f, 1.f, -40.f}};
    for (const Vec3& target : targets)
        for (int i = 0; i < 100; ++i) {
            gun->MoveBarrel(target, 0.02f);
            // Fires after a second of aiming and leaves another second for the recoil to show in
            // the angles.
            if (i == 50) gun->Fire();
            engine::World::Get().Frame(0.02);
            float e = engine::math::EulerAngles(barrel->transform().LocalRotation()).x;
            // Brings the angle into -180..180, so 335 becomes -25 and can be compared with the
            // limits.
            if (e > 180.f) e -= 360.f;
            lowest = std::max(lowest, e);    // down is positive
            highest = std::min(highest, e);  // up is negative
        }
    EXPECT_LE(lowest, 10.f + 1e-3f);
    EXPECT_GE(highest, -25.f - 1e-3f);
    EXPECT_GT(lowest, 5.f);     // it did lower for the low target
    // Without these two lower bounds on movement, a barrel that never moved would also pass the
    // limit checks.
    EXPECT_LT(highest, -20.f);  // and rose for the high one
    // The turret turned, within its hinge, and the recoil did not throw the hull about.
    EXPECT_LE(std::fabs(gun->joint()->Angle()), 161.f);
    EXPECT_LT(glm::length(tank->MainRigidbody()->Velocity()), 1.f);
    EXPECT_GT(tank->transform().Up().y, 0.99f);
}

}  // namespace
