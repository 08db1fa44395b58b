// The player's car on the game's own car template: settling, the gear model, top speed through the
// gears, steering, braking and the rules that decide braking and pull.
#include "content/vehicles/VehicleTemplates.h"
#include "content/vehicles/WheelModelFollower.h"
#include "core/PoolManager.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "vehicles/CarController.h"
#include "vehicles/DrivableCar.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Game::Vehicle;
using engine::GameObject;
using engine::Vec3;

namespace {

class CarTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Input::Reset();
        content::vehicles::RegisterVehicleTemplates();
        GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        auto* ground = GameObject::Create("Ground");
        ground->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
        // A box 1 high centred at -0.5 has its top at y = 0, so a car at rest has a height near 0.
        ground->transform().SetPosition(Vec3(0.f, -0.5f, 0.f));
        ground->AddComponent<engine::BoxCollider>(Vec3(3000.f, 1.f, 3000.f));
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::World::Reset();
    }

    DrivableCar* TakeCar(const std::string& model = "Pregunta") {
        return PoolManager::Instance()->GetFromPool<DrivableCar>(
            engine::Templates::Get(content::vehicles::CarTemplateName(model)), Vec3(0.f));
    }
    // Adding 0.5 rounds to the nearest frame count, so a quotient such as 49.999 still gives 50
    // frames. Run(0.02) is exactly one frame.
    static void Run(double seconds) {
        for (int i = 0; i < int(seconds / 0.02 + 0.5); ++i) engine::World::Get().Frame(0.02);
    }
    // The axes keep their values until the next Press, so one call holds the pedals through the
    // Run calls after it.
    static void Press(float vertical, float horizontal) {
        engine::Input::SetAxis("Vertical", vertical);
        engine::Input::SetAxis("Horizontal", horizontal);
    }
    // The cosine of the tilt: 1 upright, 0 on its side, -1 on its roof. A limit of 0.99 allows
    // about 8 degrees, 0.9 about 26.
    static float Upright(const DrivableCar* car) { return glm::dot(car->transform().Up(), Vec3(0.f, 1.f, 0.f)); }
};

TEST_F(CarTest, AParkedCarRestsOnItsWheelsAndSleeps) {
    DrivableCar* car = TakeCar();
    Run(2.0);
    EXPECT_NEAR(car->transform().Position().y, 0.f, 0.06f);
    EXPECT_GT(Upright(car), 0.999f);
    EXPECT_TRUE(car->OnGround);
    EXPECT_TRUE(car->MainRigidbody()->IsSleeping());
}

// The visible wheels are left alone while a parked car sleeps; whatever moves the wheel must still
// bring its model along.
TEST_F(CarTest, WheelModelsStayWithTheirWheelsParkedSteeredMovedAndDriven) {
    DrivableCar* car = TakeCar();
    const auto followers = car->gameObject().GetComponentsInChildren<content::vehicles::WheelModelFollower>();
    ASSERT_EQ(followers.size(), 4u);
    auto modelsOnWheels = [&] {
        for (const auto* f : followers) {
            Vec3 p;
            engine::Quat q;
            f->Wheel->GetWorldPose(p, q);
            const engine::Transform& model = f->Model->transform();
            // A quaternion and its negative are the same rotation, hence the absolute value. The
            // dot product is the cosine of half the angle between them, so 0.99999 allows about
            // half a degree.
            if (glm::length(model.Position() - p) > 1e-4f || std::abs(glm::dot(model.Rotation(), q)) < 0.99999f)
                return false;
        }
        return true;
    };
    auto resting = [&] {
        for (const auto* f : followers)
            if (!f->Resting()) return false;
        return true;
    };
    Run(2.0);
    ASSERT_TRUE(car->MainRigidbody()->IsSleeping());
    EXPECT_TRUE(modelsOnWheels());
    EXPECT_TRUE(resting()) << "off the frame's calls while parked";
    // From here to the motor torque, each change is made while the followers rest, and a single
    // frame must bring the models back. Steering must do so without waking the body.
    followers[0]->Wheel->SetSteerAngle(25.f);
    Run(0.02);
    EXPECT_TRUE(car->MainRigidbody()->IsSleeping());
    EXPECT_TRUE(modelsOnWheels()) << "steered while parked";
    // Gives the followers time to come to rest again, so that the next change also starts from the
    // idle state.
    Run(0.5);
    ASSERT_TRUE(resting());
    car->transform().SetPosition(Vec3(6.f, 0.f, 0.f));
    Run(0.02);
    EXPECT_TRUE(modelsOnWheels()) << "moved while parked";
    Run(1.5);
    ASSERT_TRUE(resting());
    // Three different wheels are disturbed in three different ways before the same frame, so each
    // follower has to notice its own change.
    engine::Transform& mount = followers[1]->Wheel->transform();
    mount.SetLocalPosition(mount.LocalPosition() + Vec3(0.f, 0.f, 0.3f));
    followers[2]->Model->transform().SetPosition(Vec3(0.f, 9.f, 0.f));
    followers[3]->Wheel->SetCenter(Vec3(0.f, 0.1f, 0.f));
    Run(0.02);
    EXPECT_TRUE(modelsOnWheels()) << "a mount moved, a wheel's centre moved, a model moved by something else";
    for (const auto* f : followers) f->Wheel->SetMotorTorque(400.f);
    Run(1.0);
    // Shows that the wheels really turned; otherwise the check below could pass on wheels standing
    // still.
    EXPECT_GT(std::abs(followers[0]->Wheel->Rpm()), 1.f);
    EXPECT_TRUE(modelsOnWheels()) << "driven";
}

TEST_F(CarTest, BrakingNeedsTheThrottleAgainstAtLeastOneKmPerHour) {
    struct Case {
        float throttle, speed;
        bool braking;
    };
    // Braking needs throttle and speed of opposite signs and some motion: throttle -1 at 0.9 km/h
    // is not yet braking, at 5 it is, and coasting at 50 without throttle is not.
    for (Case c : {Case{-1.f, 0.f, false}, Case{-1.f, 0.9f, false}, Case{-1.f, 5.f, true}, Case{1.f, -5.f, true},
                   Case{1.f, 5.f, false}, Case{0.f, 50.f, false}})
        EXPECT_EQ(CarController::IsBraking(c.throttle, c.speed), c.braking) << c.throttle << " " << c.speed;
}

TEST_F(CarTest, GearsStepUpAndDownOnASpeedRamp) {
    DrivableCar* car = TakeCar();
    car->MaxSpeed = 100.f;
    car->Drive(nullptr);
    auto* c = dynamic_cast<CarController*>(car->controller());
    ASSERT_NE(c, nullptr);
    // 70 % of the top speed over five gears: 14 km/h apart.
    EXPECT_FLOAT_EQ(c->SpeedToNextGear(), 14.f);
    std::vector<int> gears;
    // Feeds the gear model a speed directly, with no physics frames, and notes the gear only when
    // it changes, so a skipped gear or a shift back would show in the list.
    auto step = [&](float kmh, float throttle) {
        c->SetSpeedForGears(kmh);
        c->ShiftGears(throttle);
        if (gears.empty() || gears.back() != c->CurrentGear()) gears.push_back(c->CurrentGear());
    };
    for (float kmh = 1.f; kmh <= 120.f; kmh += 0.25f) step(kmh, 1.f);
    EXPECT_EQ(gears, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    for (int i = 0; i < 200; ++i) step(120.f, 1.f);
    EXPECT_EQ(c->CurrentGear(), 6);  // never past the sixth
    // Slowing down with the throttle still forward ends in gear 1, not 0; the reverse throttle
    // below brings 0 back.
    for (float kmh = 120.f; kmh > 1.f; kmh -= 0.25f) step(kmh, 1.f);
    EXPECT_EQ(c->CurrentGear(), 1);
    // Reversing drops to the first gear at once.
    for (int i = 0; i < 100; ++i) step(-3.f, -1.f);
    EXPECT_EQ(c->CurrentGear(), 0);
}

TEST_F(CarTest, FullThrottleReachesTheTopSpeedThroughTheGearsAndFullLockTurns) {
    DrivableCar* car = TakeCar();
    Run(1.0);
    car->Drive(nullptr);
    auto* c = dynamic_cast<CarController*>(car->controller());
    ASSERT_NE(c, nullptr);
    Press(1.f, 0.f);
    float top = 0.f;
    int maxGear = 0;
    // 1000 frames are 20 s. The running maximum catches an overshoot on the way, while the final
    // speed shows that the car holds the limit.
    for (int i = 0; i < 1000; ++i) {
        Run(0.02);
        top = std::max(top, car->Speed());
        maxGear = std::max(maxGear, c->CurrentGear());
    }
    const float limit = c->CalcMaxSpeed(false);
    EXPECT_NEAR(top, limit, limit * 0.1f);
    EXPECT_NEAR(car->Speed(), limit, limit * 0.1f);
    EXPECT_EQ(maxGear, 6);
    EXPECT_GT(Upright(car), 0.99f);
    EXPECT_LT(std::fabs(car->transform().Position().x), 3.f);  // straight on
}

TEST_F(CarTest, FullLockTurnsMoreThanAQuarterInFiveSecondsOnItsWheels) {
    DrivableCar* car = TakeCar();
    Run(1.0);
    car->Drive(nullptr);
    Press(1.f, 0.f);
    Run(2.0);
    ASSERT_GT(car->Speed(), 40.f);
    const float heading = engine::math::EulerAngles(car->transform().Rotation()).y;
    Press(0.5f, 1.f);
    float turned = 0.f, prev = heading, minUp = 1.f;
    for (int i = 0; i < 250; ++i) {
        Run(0.02);
        float h = engine::math::EulerAngles(car->transform().Rotation()).y;
        // The yaw can jump by 360 between frames, so the step is brought back into the range -180
        // to 180: from 179 to -179 the raw -358 becomes 2. Summing the steps also counts turns
        // beyond a full circle.
        float d = h - prev;
        if (d > 180.f) d -= 360.f;
        if (d < -180.f) d += 360.f;
        turned += d;
        prev = h;
        minUp = std::min(minUp, Upright(car));
    }
    EXPECT_GT(turned, 90.f);  // positive steer turns right
    EXPECT_GT(minUp, 0.9f);
}

TEST_F(CarTest, ReverseThrottleBrakesTheWheelsUntilTheCarStops) {
    DrivableCar* car = TakeCar();
    Run(1.0);
    car->Drive(nullptr);
    auto* c = dynamic_cast<CarController*>(car->controller());
    Press(1.f, 0.f);
    Run(3.0);
    ASSERT_GT(car->Speed(), 40.f);
    Press(-1.f, 0.f);
    Run(0.1);
    EXPECT_TRUE(c->Braking());
    for (engine::WheelCollider* w : car->wheels()) {
        EXPECT_EQ(w->BrakeTorque(), CarController::BrakingTorque);
        EXPECT_EQ(w->MotorTorque(), 0.f);
    }
    float minUp = 1.f;
    // At most 300 frames, or 6 s. The loop also ends when that time runs out, so the speed has to
    // be checked after it.
    for (int i = 0; i < 300 && car->Speed() > 0.5f; ++i) {
        Run(0.02);
        minUp = std::min(minUp, Upright(car));
    }
    EXPECT_LT(car->Speed(), 1.f);
    EXPECT_GT(minUp, 0.95f);
    // Stopped, the same throttle reverses.
    Run(2.0);
    // Negative speed is backward motion. Throttle and speed now have the same sign, so the same
    // pedal drives instead of braking.
    EXPECT_LT(car->Speed(), -5.f);
    EXPECT_FALSE(c->Braking());
}

TEST_F(CarTest, OverTheTopSpeedOnlyThrottleAgainstTheMotionActs) {
    DrivableCar* car = TakeCar();
    Run(1.0);
    car->Drive(nullptr);
    auto* c = dynamic_cast<CarController*>(car->controller());
    // The limit is in km/h and the velocity in m/s, hence the 3.6; the extra 5 m/s puts the car 18
    // km/h over the limit.
    car->MainRigidbody()->SetVelocity(car->transform().Forward() * (c->CalcMaxSpeed(false) / 3.6f + 5.f));
    Press(1.f, 0.f);
    // Only two frames, so that the controller acts on the new throttle while the car has had
    // little time to lose its excess speed.
    Run(0.04);
    for (engine::WheelCollider* w : car->wheels()) EXPECT_EQ(w->MotorTorque(), 0.f);
    Press(-1.f, 0.f);
    Run(0.04);
    for (engine::WheelCollider* w : car->wheels()) EXPECT_EQ(w->BrakeTorque(), CarController::BrakingTorque);
    // Reversing is held to half the top speed.
    EXPECT_FLOAT_EQ(c->CalcMaxSpeed(true), c->CalcMaxSpeed(false) * 0.5f);
}

}  // namespace
