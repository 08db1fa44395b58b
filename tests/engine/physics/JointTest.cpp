// Hinge limits and motor, fixed joints and breaking.
#include "PhysicsFixture.h"

#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

TEST_F(PhysicsTest, HingeStopsAtItsLimit) {
    Physics::SetGravity(Vec3{0.f});
    auto* door = GameObject::Create("Door");
    door->AddComponent<BoxCollider>(Vec3{1.f, 2.f, 0.1f});
    auto* rb = door->AddComponent<Rigidbody>();
    auto* hinge = door->AddComponent<HingeJoint>();
    hinge->SetAnchor(Vec3{-0.5f, 0.f, 0.f});
    hinge->SetAxis(Vec3{0.f, 1.f, 0.f});
    hinge->SetUseLimits(true);
    hinge->SetLimits(JointLimits{-30.f, 30.f});
    float maxAngle = 0.f;
    for (int i = 0; i < 100; ++i) {
        rb->AddTorque(Vec3{0.f, 20.f, 0.f});
        Steps(1);
        maxAngle = std::max(maxAngle, std::abs(hinge->Angle()));
    }
    // The stop is hit at the 7 rad/s speed cap: one step of overshoot, then it settles on the limit.
    EXPECT_NEAR(std::abs(hinge->Angle()), 30.f, 2.f);
    EXPECT_LT(maxAngle, 40.f);
    // The anchor stays where it was.
    EXPECT_NEAR(glm::length(door->transform().TransformPoint(Vec3{-0.5f, 0.f, 0.f}) - Vec3{-0.5f, 0.f, 0.f}), 0.f,
                0.05f);
}

TEST_F(PhysicsTest, HingeMotorTurnsTheBody) {
    Physics::SetGravity(Vec3{0.f});
    auto* wheel = GameObject::Create("Wheel");
    wheel->AddComponent<SphereCollider>(0.5f);
    auto* rb = wheel->AddComponent<Rigidbody>();
    auto* hinge = wheel->AddComponent<HingeJoint>();
    hinge->SetAxis(Vec3{1.f, 0.f, 0.f});
    hinge->SetUseMotor(true);
    hinge->SetMotor(JointMotor{90.f, 100.f});
    Steps(50);
    EXPECT_NEAR(glm::length(rb->AngularVelocity()), glm::radians(90.f), 0.05f);
}

TEST_F(PhysicsTest, FixedJointHoldsUntilItBreaks) {
    auto* lamp = GameObject::Create("Lamp");
    lamp->transform().SetPosition(Vec3{0.f, 5.f, 0.f});
    lamp->AddComponent<BoxCollider>(Vec3{0.5f});
    auto* rb = lamp->AddComponent<Rigidbody>();
    auto* joint = lamp->AddComponent<FixedJoint>();
    joint->SetBreakForce(1000.f);
    Steps(50);
    EXPECT_NEAR(lamp->transform().Position().y, 5.f, 0.01f);
    EXPECT_FALSE(joint->Broken());
    rb->AddForce(Vec3{0.f, 0.f, 100.f}, ForceMode::Impulse);
    Steps(2);
    EXPECT_TRUE(joint->Broken());
    Steps(25);
    EXPECT_LT(lamp->transform().Position().y, 4.f);
}

}  // namespace
