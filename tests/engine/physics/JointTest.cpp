// Hinge limits, motor and spring, fixed joints and breaking.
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
    EXPECT_NEAR(glm::length(door->transform().TransformPoint(Vec3{-0.5f, 0.f, 0.f}) - Vec3{-0.5f, 0.f, 0.f}),
                0.f, 0.05f);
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
    // Speeds and angles are positive about the axis.
    EXPECT_GT(rb->AngularVelocity().x, 0.f);
    EXPECT_GT(hinge->Angle(), 0.f);
}

// A door of 1 x 2 x 0.1 hinged on its left edge about y, without gravity or drag.
HingeJoint* SpringDoor(const JointSpring& spring, Rigidbody** body) {
    auto* door = GameObject::Create("Door");
    door->AddComponent<BoxCollider>(Vec3{1.f, 2.f, 0.1f});
    auto* rb = door->AddComponent<Rigidbody>();
    rb->SetAngularDrag(0.f);
    auto* hinge = door->AddComponent<HingeJoint>();
    hinge->SetAnchor(Vec3{-0.5f, 0.f, 0.f});
    hinge->SetAxis(Vec3{0.f, 1.f, 0.f});
    hinge->SetUseSpring(true);
    hinge->SetSpring(spring);
    *body = rb;
    return hinge;
}

TEST_F(PhysicsTest, HingeSpringSwingsLikeItsSpringConstant) {
    Physics::SetGravity(Vec3{0.f});
    Rigidbody* rb = nullptr;
    const float k = 10.f;
    HingeJoint* hinge = SpringDoor(JointSpring{k, 0.f, 20.f}, &rb);
    Steps(1);
    // Undamped from rest at 0 towards 20 degrees: the first turning point is at 40 degrees,
    // half a period pi * sqrt(I / k) later, I taken about the hinge line.
    float inertia = rb->InertiaTensor().y + rb->Mass() * 0.25f;
    float halfPeriod = glm::pi<float>() * std::sqrt(inertia / k);
    float peak = 0.f;
    int peakStep = 0;
    for (int i = 2; i <= 60; ++i) {
        Steps(1);
        if (hinge->Angle() > peak) {
            peak = hinge->Angle();
            peakStep = i;
        }
    }
    EXPECT_NEAR(peak, 40.f, 1.5f);
    EXPECT_NEAR(peakStep * 0.02f, halfPeriod, 0.04f);
}

TEST_F(PhysicsTest, HingeSpringSwingsBackToItsTargetAndSettles) {
    Physics::SetGravity(Vec3{0.f});
    Rigidbody* rb = nullptr;
    HingeJoint* hinge = SpringDoor(JointSpring{10.f, 0.4f, 25.f}, &rb);
    // Pushed the other way, the door first turns away from the target, then is pulled back.
    rb->AddTorque(Vec3{0.f, -1.f, 0.f}, ForceMode::Impulse);
    float lowest = 0.f, highest = 0.f;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        lowest = std::min(lowest, hinge->Angle());
        highest = std::max(highest, hinge->Angle());
    }
    EXPECT_LT(lowest, -10.f);
    EXPECT_GT(highest, 25.f);  // under-damped: it swings through the target
    Steps(500);
    EXPECT_NEAR(hinge->Angle(), 25.f, 0.5f);
    EXPECT_LT(glm::length(rb->AngularVelocity()), 0.02f);
    EXPECT_NEAR(glm::length(rb->transform().TransformPoint(Vec3{-0.5f, 0.f, 0.f}) - Vec3{-0.5f, 0.f, 0.f}),
                0.f, 0.05f);
    // A new target is followed from rest.
    hinge->SetSpring(JointSpring{10.f, 4.f, -15.f});
    Steps(400);
    EXPECT_NEAR(hinge->Angle(), -15.f, 0.5f);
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
