// The two-bone arm solver reaches what it can and points straight at what it cannot.
#include "core/RealFixedJoint.h"
#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::GameObject;
using engine::Vec3;
using engine::World;

namespace {
struct Arm {
    GameObject* shoulder;
    GameObject* elbow;
    GameObject* hand;
    GameObject* target;
    RealFixedJoint* joint;
};

// Upper arm and forearm of length 1 along +Y, offsets off, solved pose fully applied.
Arm MakeArm(Vec3 target) {
    Arm arm;
    arm.shoulder = GameObject::Create("UpperArm");
    arm.elbow = GameObject::Create("Forearm", &arm.shoulder->transform());
    arm.elbow->transform().SetLocalPosition({0, 1, 0});
    arm.hand = GameObject::Create("Hand", &arm.elbow->transform());
    arm.hand->transform().SetLocalPosition({0, 1, 0});
    arm.target = GameObject::Create("Target");
    arm.target->transform().SetPosition(target);
    arm.joint = arm.shoulder->AddComponent<RealFixedJoint>();
    arm.joint->Forearm = arm.elbow;
    arm.joint->Hand = arm.hand;
    arm.joint->Target = arm.target;
    arm.joint->OfsetRotation = arm.joint->ForearmOfsetRotation = arm.joint->HandOfsetRotation = Vec3(0.f);
    arm.joint->Transition = 1.f;
    return arm;
}

class ArmReach : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};
}  // namespace

TEST_F(ArmReach, HandReachesAReachableTarget) {
    for (Vec3 t : {Vec3{1, 1, 0}, Vec3{0.5f, 0.2f, 1.2f}, Vec3{-1.2f, -0.8f, 0.3f}}) {
        World::Reset();
        Arm arm = MakeArm(t);
        World::Get().Frame(0.02);  // Start measures the arm, LateUpdate solves
        EXPECT_NEAR(arm.joint->UpperArmLength(), 1.f, 1e-6f);
        EXPECT_LT(glm::distance(arm.hand->transform().Position(), t), 1e-3f) << t.x << "," << t.y << "," << t.z;
    }
}

TEST_F(ArmReach, UnreachableTargetGivesTheArmBentByTheCappedReach) {
    Arm arm = MakeArm({3, 0, 0});
    World::Get().Frame(0.02);
    // Worked in the arm's plane: the reach is capped at a + b - 0.1 = 1.9, the upper arm bends
    // by the angle that reach gives, and the forearm points at the target.
    float e = std::acos(1.9f / 2.f);
    Vec3 f{std::cos(e), std::sin(e), 0};
    Vec3 h = f + glm::normalize(Vec3{3, 0, 0} - f);
    float expectedAngle = engine::math::Angle(h, Vec3{1, 0, 0});
    Vec3 s = arm.shoulder->transform().Position();
    Vec3 hand = arm.hand->transform().Position();
    EXPECT_NEAR(engine::math::Angle(hand - s, Vec3{3, 0, 0} - s), expectedAngle, 0.05f);
    EXPECT_NEAR(glm::distance(hand, s), glm::length(h), 1e-3f);
    EXPECT_LT(glm::distance(arm.hand->transform().Position(), Vec3{3, 0, 0}), 1.2f);
}

TEST_F(ArmReach, TransitionZeroKeepsTheAnimatedPoseAndATargetAtTheShoulderDoesNotSnap) {
    Arm arm = MakeArm({1, 1, 0});
    arm.joint->Transition = 0.f;
    World::Get().Frame(0.02);
    EXPECT_LT(glm::distance(arm.hand->transform().Position(), Vec3{0, 2, 0}), 1e-4f);

    arm.joint->Transition = 1.f;
    arm.target->transform().SetPosition({0, 0, 0});
    World::Get().Frame(0.02);
    EXPECT_LT(glm::distance(arm.hand->transform().Position(), Vec3{0, 2, 0}), 1e-4f);
}
