// The wheel collider on a 1500 kg box with four wheels: rest height, rolling, braking, drive and
// steering directions, lifting, switching a wheel off and parking, and wheels that change body or
// place between steps.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr float kMass = 1500.f, kRadius = 0.35f, kTravel = 0.3f, kSpring = 35000.f;
// Mount height below the body's origin and the resting body height for a ground top at y = 0.
constexpr float kMountDrop = 0.5f;
const float kRestCompression = 0.5f * kTravel + kMass * 9.81f / (4.f * kSpring);
const float kRestHeight = kRadius + (kTravel - kRestCompression) + kMountDrop;

class WheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        auto* ground = GameObject::Create("Ground");
        ground->transform().SetPosition(Vec3{0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>(Vec3{400.f, 1.f, 400.f});
    }
    void TearDown() override { World::Reset(); }

    // The box with its wheels touching the ground at full extension.
    void MakeCar(float height = kRadius + kTravel + kMountDrop) {
        car = GameObject::Create("Car");
        car->transform().SetPosition(Vec3{0.f, height, 0.f});
        car->AddComponent<BoxCollider>(Vec3{2.f, 1.f, 4.f});
        body = car->AddComponent<Rigidbody>();
        body->SetMass(kMass);
        wheels.clear();
        for (float x : {-0.9f, 0.9f})
            for (float z : {-1.4f, 1.4f}) {
                auto* w = GameObject::Create("Wheel", &car->transform());
                w->transform().SetLocalPosition(Vec3{x, -kMountDrop, z});
                auto* wc = w->AddComponent<WheelCollider>();
                wc->SetRadius(kRadius);
                wc->SetSuspensionDistance(kTravel);
                wc->SetSuspensionSpring(JointSpring{kSpring, 4500.f, 0.5f});
                wheels.push_back(wc);
            }
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) PhysicsWorld::Get().OnFixedStep(0.02);
    }
    void AllWheels(float motor, float brake, float steer = 0.f) {
        for (auto* w : wheels) {
            w->SetMotorTorque(motor);
            w->SetBrakeTorque(brake);
            w->SetSteerAngle(steer);
        }
    }

    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
};

TEST_F(WheelTest, SettlesToItsRestHeightWithinASecond) {
    MakeCar();
    Steps(50);
    float load = 0.f;
    for (auto* w : wheels) {
        EXPECT_TRUE(w->IsGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        load += hit.force;
        // Measured from where the suspension ray meets the ground.
        EXPECT_NEAR(car->transform().Position().y, hit.point.y + kRestHeight, 0.01f);
        EXPECT_NEAR(hit.point.y, 0.f, 0.03f);  // rays on boxes stop within the shape margin
        // The pose sits at the compressed length below the mount.
        Vec3 p;
        Quat q;
        w->GetWorldPose(p, q);
        EXPECT_NEAR(p.y, hit.point.y + kRadius, 0.01f);
    }
    EXPECT_NEAR(load, kMass * 9.81f, kMass * 9.81f * 0.05f);
    EXPECT_LT(std::fabs(body->Velocity().y), 0.05f);
}

TEST_F(WheelTest, RollingWheelsTurnAtGroundSpeed) {
    MakeCar();
    Steps(50);
    body->SetVelocity(Vec3{0.f, 0.f, 10.f});
    Steps(50);
    float v = glm::dot(body->Velocity(), car->transform().Forward());
    ASSERT_GT(v, 8.f);  // free rolling loses little
    float expected = v / (2.f * float(M_PI) * kRadius) * 60.f;
    for (auto* w : wheels) EXPECT_NEAR(w->Rpm(), expected, expected * 0.02f);
    // Straight on: no drift or turn.
    EXPECT_LT(std::fabs(car->transform().Position().x), 0.05f);
}

TEST_F(WheelTest, FullBrakeAtTenMetresPerSecondStopsCalmly) {
    MakeCar();
    Steps(50);
    body->SetVelocity(Vec3{0.f, 0.f, 10.f});
    float startZ = car->transform().Position().z;
    AllWheels(0.f, 800000.f);
    float lastSpeed = 10.f, maxSpin = 0.f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        float speed = glm::length(body->Velocity());
        EXPECT_LE(speed, lastSpeed + 0.05f) << "step " << i;
        lastSpeed = speed;
        maxSpin = std::max(maxSpin, glm::length(body->AngularVelocity()));
        minY = std::min(minY, car->transform().Position().y);
        maxY = std::max(maxY, car->transform().Position().y);
    }
    EXPECT_LT(glm::length(body->Velocity()), 0.05f);
    for (auto* w : wheels) EXPECT_EQ(w->Rpm(), 0.f);
    float distance = car->transform().Position().z - startZ;
    // Locked wheels slide on the curve's asymptote grip (0.5): v^2 / (2 * 0.5 g) = 10.2 m.
    EXPECT_GT(distance, 9.f);
    EXPECT_LT(distance, 11.5f);
    EXPECT_LT(maxSpin, 1.f);
    EXPECT_GT(minY, kRestHeight - 0.2f);
    EXPECT_LT(maxY, kRestHeight + 0.1f);
}

TEST_F(WheelTest, MotorDrivesForwardAndPositiveSteerTurnsRight) {
    struct Case {
        float motor, steer;
        bool forward, right;
    };
    for (Case c : {Case{800.f, 0.f, true, false}, Case{-800.f, 0.f, false, false}, Case{800.f, 20.f, true, true}}) {
        SetUp();
        MakeCar();
        Steps(50);
        // Front wheels steer.
        for (auto* w : wheels) {
            w->SetMotorTorque(c.motor);
            if (w->transform().LocalPosition().z > 0.f) w->SetSteerAngle(c.steer);
        }
        Steps(150);
        Vec3 p = car->transform().Position();
        EXPECT_EQ(p.z > 1.f, c.forward) << c.motor;
        EXPECT_EQ(p.z < -1.f, !c.forward) << c.motor;
        EXPECT_EQ(p.x > 1.f, c.right) << c.steer;
        EXPECT_LT(glm::dot(car->transform().Up(), Vec3{0.f, 1.f, 0.f}), 1.01f);
        EXPECT_GT(glm::dot(car->transform().Up(), Vec3{0.f, 1.f, 0.f}), 0.95f);  // upright
        if (c.motor > 0.f) {
            EXPECT_GT(wheels[0]->Rpm(), 0.f);
        }
    }
}

TEST_F(WheelTest, TheTyreRollsAlongEachNewSteerAngle) {
    MakeCar();
    Steps(50);
    WheelCollider* front = wheels[1];
    ASSERT_GT(front->transform().LocalPosition().z, 0.f);
    // Back to angles met before as well: each step rolls along the angle set now.
    for (float steer : {0.f, 30.f, -30.f, 30.f, 12.5f, 0.f}) {
        front->SetSteerAngle(steer);
        Steps(1);
        WheelHit hit;
        ASSERT_TRUE(front->GetGroundHit(hit));
        const float rad = glm::radians(steer);
        EXPECT_NEAR(hit.forwardDir.x, std::sin(rad), 1e-3f) << steer;
        EXPECT_NEAR(hit.forwardDir.z, std::cos(rad), 1e-3f) << steer;
        EXPECT_NEAR(hit.forwardDir.y, 0.f, 1e-3f) << steer;
    }
}

TEST_F(WheelTest, LiftedOrSwitchedOffWheelsCarryNothing) {
    MakeCar(5.f);
    Steps(1);
    for (auto* w : wheels) EXPECT_FALSE(w->IsGrounded());
    WheelHit hit;
    EXPECT_FALSE(wheels[0]->GetGroundHit(hit));
    // Off: the box falls onto its own collider.
    SetUp();
    MakeCar();
    for (auto* w : wheels) w->gameObject().SetActive(false);
    Steps(100);
    EXPECT_NEAR(car->transform().Position().y, 0.5f, 0.05f);
    for (auto* w : wheels) EXPECT_FALSE(w->IsGrounded());
}

TEST_F(WheelTest, AParkedBodySleepsAndMotorTorqueWakesIt) {
    MakeCar();
    Steps(150);
    EXPECT_TRUE(body->IsSleeping());
    float y = car->transform().Position().y;
    Steps(50);
    EXPECT_FLOAT_EQ(car->transform().Position().y, y);
    AllWheels(800.f, 0.f);
    Steps(50);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_GT(car->transform().Position().z, 0.2f);
}

// A parked wheel's pose is asked for every frame; it must still follow a change of the steer,
// the mount or the body made between steps.
TEST_F(WheelTest, APoseFollowsSteerMountAndBodyBetweenSteps) {
    MakeCar();
    Steps(150);
    ASSERT_TRUE(body->IsSleeping());
    WheelCollider* w = wheels[0];
    Vec3 p0, p;
    Quat q0, q;
    w->GetWorldPose(p0, q0);
    w->GetWorldPose(p, q);
    EXPECT_EQ(p, p0);
    const Vec3 axle0 = q0 * Vec3{1.f, 0.f, 0.f};
    w->SetSteerAngle(30.f);
    w->GetWorldPose(p, q);
    EXPECT_NEAR(glm::dot(q * Vec3{1.f, 0.f, 0.f}, axle0), std::cos(glm::radians(30.f)), 1e-4f);
    w->SetSteerAngle(0.f);
    w->GetWorldPose(p, q);
    EXPECT_NEAR(glm::dot(q * Vec3{1.f, 0.f, 0.f}, axle0), 1.f, 1e-5f);
    w->SetCenter(w->Center() + Vec3{0.f, 0.f, 0.2f});
    w->GetWorldPose(p, q);
    EXPECT_NEAR(glm::length(p - (p0 + car->transform().Forward() * 0.2f)), 0.f, 1e-4f);
    car->transform().SetPosition(car->transform().Position() + Vec3{5.f, 0.f, 0.f});
    w->GetWorldPose(p, q);
    EXPECT_NEAR(glm::length(p - (p0 + car->transform().Forward() * 0.2f + Vec3{5.f, 0.f, 0.f})), 0.f, 1e-4f);
}

// Wheel models are placed from the local pose: it must be the world pose seen from the body, for
// any steer and spin, and a mount turned in the body.
TEST_F(WheelTest, TheLocalPoseIsTheWorldPoseInTheBodysSpace) {
    MakeCar();
    wheels[1]->transform().SetLocalRotation(glm::angleAxis(glm::radians(180.f), Vec3{0.f, 1.f, 0.f}));
    AllWheels(400.f, 0.f);
    Steps(40);
    car->transform().SetRotation(glm::angleAxis(glm::radians(37.f), glm::normalize(Vec3{0.2f, 1.f, 0.1f})));
    for (float steer : {-35.f, 0.f, 20.f, 60.f})
        for (auto* w : wheels) {
            ASSERT_NE(w->SpinAngle(), 0.f);
            w->SetSteerAngle(steer);
            Vec3 pw, pl;
            Quat qw, ql;
            w->GetWorldPose(pw, qw);
            w->GetLocalPose(pl, ql);
            EXPECT_NEAR(glm::length(car->transform().TransformPoint(pl) - pw), 0.f, 1e-4f) << steer;
            EXPECT_GT(std::abs(glm::dot(car->transform().Rotation() * ql, qw)), 0.99999f) << steer;
        }
}

// The wheels' body is kept between steps: moving them to another body, taking the body away or
// adding one nearer must each be seen at the next step.
TEST_F(WheelTest, WheelsFollowTheirBodyWhenReparentedOrWhenBodiesComeAndGo) {
    MakeCar();
    Steps(50);
    auto* other = GameObject::Create("Other");
    other->transform().SetPosition(Vec3{10.f, kRestHeight + 0.2f, 0.f});
    other->AddComponent<BoxCollider>(Vec3{2.f, 1.f, 4.f});
    auto* otherBody = other->AddComponent<Rigidbody>();
    otherBody->SetMass(kMass);
    for (auto* w : wheels) {
        ASSERT_EQ(w->AttachedRigidbody(), body);
        w->transform().SetParent(&other->transform(), false);
        EXPECT_EQ(w->AttachedRigidbody(), otherBody);
    }
    Steps(100);
    EXPECT_NEAR(other->transform().Position().y, kRestHeight, 0.02f) << "the new body stands on the wheels";
    EXPECT_NEAR(car->transform().Position().y, 0.5f, 0.05f) << "the old one sits on its box";

    // A body nearer the wheel than the one it had.
    auto* hub = wheels[0]->gameObject().AddComponent<Rigidbody>();
    EXPECT_EQ(wheels[0]->AttachedRigidbody(), hub);
    World::Get().DestroyImmediate(hub);
    EXPECT_EQ(wheels[0]->AttachedRigidbody(), otherBody);
    // No body at all: nothing refers to the gone body.
    World::Get().DestroyImmediate(otherBody);
    for (auto* w : wheels) EXPECT_EQ(w->AttachedRigidbody(), nullptr);
    Steps(5);
}

// The object carrying the wheels moved to another body: the wheels' own parents stay, yet the
// system must find the new body at the next step.
TEST_F(WheelTest, WheelsFollowWhenTheObjectAboveThemMovesToAnotherBody) {
    MakeCar();
    auto* axles = GameObject::Create("Axles", &car->transform());
    for (auto* w : wheels) w->transform().SetParent(&axles->transform(), false);
    Steps(50);
    ASSERT_NEAR(car->transform().Position().y, kRestHeight, 0.02f);
    auto* other = GameObject::Create("Other");
    other->transform().SetPosition(Vec3{10.f, kRestHeight + 0.2f, 0.f});
    other->AddComponent<BoxCollider>(Vec3{2.f, 1.f, 4.f});
    other->AddComponent<Rigidbody>()->SetMass(kMass);
    Steps(5);
    axles->transform().SetParent(&other->transform(), false);
    Steps(100);
    EXPECT_NEAR(other->transform().Position().y, kRestHeight, 0.02f) << "the new body stands on the wheels";
    EXPECT_NEAR(car->transform().Position().y, 0.5f, 0.05f) << "the old one sits on its box";
}

// A parked car sleeps and its wheels skip their probes; a knock or a teleport must bring them back.
TEST_F(WheelTest, ASleepingCarHitOrTeleportedProbesAgain) {
    MakeCar();
    Steps(150);
    ASSERT_TRUE(body->IsSleeping());
    auto* ball = GameObject::Create("Ball");
    ball->transform().SetPosition(Vec3{-6.f, kRestHeight, 0.f});
    ball->AddComponent<SphereCollider>(0.3f);
    auto* ballBody = ball->AddComponent<Rigidbody>();
    ballBody->SetMass(400.f);
    ballBody->SetUseGravity(false);
    ballBody->SetVelocity(Vec3{15.f, 0.f, 0.f});
    Steps(30);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_GT(car->transform().Position().x, 0.1f) << "pushed along on its wheels";
    World::Get().DestroyImmediate(ball);
    Steps(200);
    EXPECT_TRUE(body->IsSleeping()) << "parked again";
    EXPECT_NEAR(car->transform().Position().y, kRestHeight, 0.02f);
    for (auto* w : wheels) EXPECT_TRUE(w->IsGrounded());

    // Put down in the air: the wheels hang at full travel below their new mounts.
    car->transform().SetPosition(Vec3{0.f, 20.f, 0.f});
    body->WakeUp();
    Steps(1);
    for (auto* w : wheels) {
        EXPECT_FALSE(w->IsGrounded());
        Vec3 p;
        Quat q;
        w->GetWorldPose(p, q);
        EXPECT_NEAR(p.y, w->MountPosition().y - kTravel, 1e-3f);
        EXPECT_GT(p.y, 15.f);
    }
}

}  // namespace

// The ground round a car's wheels is kept between steps while nothing at rest comes, goes or
// moves: a plate put under the wheels, moved and taken away must each be stood on at once, also
// once it has come to rest among the fixed objects.
TEST_F(WheelTest, TheGroundUnderTheWheelsIsFoundAgainWhenObjectsAtRestComeMoveAndGo) {
    MakeCar();
    AllWheels(1.f, 50000.f);  // held still on its brakes, but driven: it never sleeps
    Steps(50);
    const Collider* ground = GameObject::Find("Ground")->GetComponent<BoxCollider>();
    auto standOn = [&](const Collider* c, float top, const char* what) {
        for (int i = 0; i < 10; ++i) {
            Steps(1);
            for (auto* w : wheels) {
                WheelHit hit;
                ASSERT_TRUE(w->GetGroundHit(hit)) << what << ", step " << i;
                EXPECT_EQ(hit.collider, c) << what << ", step " << i;
                EXPECT_NEAR(hit.point.y, top, 0.01f) << what << ", step " << i;
            }
        }
    };
    auto* plate = GameObject::Create("Plate");
    plate->transform().SetPosition(Vec3{0.f, 0.02f, 0.f});
    auto* box = plate->AddComponent<BoxCollider>(Vec3{4.f, 0.04f, 6.f});
    standOn(box, 0.04f, "a plate put down");
    plate->transform().SetPosition(Vec3{0.f, 0.f, 0.f});
    standOn(box, 0.02f, "the plate moved down");
    World::Get().DestroyImmediate(plate);
    standOn(ground, 0.f, "the plate gone");
}
