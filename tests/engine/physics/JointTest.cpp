// Hinge limits, motor and spring, fixed joints and breaking, a jointed set landing hard, and
// joints left alone while other bodies come and go.
#include "PhysicsFixture.h"

#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/JointSet.h"

#include <algorithm>
#include <vector>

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

// A heavy body with a leg of two light bones hung below it, hinged at the hip and the knee,
// thrown at the ground: its bodies, and each joint with where it sits on the bone above.
struct Leg {
    struct Link {
        Transform* bone;
        Transform* above;
        Vec3 at;
    };
    std::vector<Rigidbody*> bodies;
    std::vector<Link> links;
    float Gap() const {
        float worst = 0.f;
        for (const Link& l : links) worst = std::max(worst, glm::length(l.above->TransformPoint(l.at) - l.bone->Position()));
        return worst;
    }
};

Leg ThrowLeg(GameObject& root, float height, const Vec3& velocity) {
    Leg leg;
    root.transform().SetPosition(Vec3{0.f, height, 0.f});
    auto* hips = GameObject::Create("Hips", &root.transform());
    hips->AddComponent<BoxCollider>(Vec3{0.36f, 0.24f, 0.2f});
    leg.bodies.push_back(hips->AddComponent<Rigidbody>());
    leg.bodies.back()->SetMass(15.f);
    Transform* above = &hips->transform();
    for (float mass : {8.f, 4.f}) {
        auto* bone = GameObject::Create("Bone", above);
        bone->transform().SetLocalPosition(Vec3{0.f, above == &hips->transform() ? -0.1f : -0.45f, 0.f});
        bone->AddComponent<CapsuleCollider>(0.06f, 0.45f, Vec3{0.f, -0.225f, 0.f});
        auto* rb = bone->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        auto* hinge = bone->AddComponent<HingeJoint>();
        hinge->SetConnectedBody(above->gameObject().GetComponent<Rigidbody>());
        hinge->SetSolverIterations(40);
        leg.links.push_back({&bone->transform(), above, above->InverseTransformPoint(bone->transform().Position())});
        leg.bodies.push_back(rb);
        above = &bone->transform();
    }
    std::vector<Collider*> shapes = root.GetComponentsInChildren<Collider>();
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t k = i + 1; k < shapes.size(); ++k) Physics::IgnoreCollision(shapes[i], shapes[k]);
    for (Rigidbody* rb : leg.bodies) rb->AddForce(velocity, ForceMode::VelocityChange);
    return leg;
}

TEST_F(PhysicsTest, AJointedSetLandingHardMeetsTheGroundWithItsJointsWholeAndIsNeverPushedOff) {
    Box(Vec3{0.f, -0.5f, 0.f}, Vec3{40.f, 1.f, 40.f});
    struct Throw {
        Vec3 velocity;
        float tilt;  // degrees off upright
    };
    // Feet first at 28 m/s, and falling on its side at 20 m/s while sliding on.
    const Throw throws[] = {{{1.f, -28.f, 0.f}, 0.f}, {{6.f, -20.f, 0.f}, 80.f}};
    for (const auto& [velocity, tilt] : throws) {
        auto* root = GameObject::Create("Set");
        root->transform().SetRotation(glm::angleAxis(glm::radians(tilt), Vec3{0.f, 0.f, 1.f}));
        root->AddComponent<JointSet>();
        Leg leg = ThrowLeg(*root, 6.f, velocity);
        float worst = 0.f, rising = 0.f;
        for (int i = 0; i < 100; ++i) {
            Steps(1);
            worst = std::max(worst, leg.Gap());
            for (Rigidbody* rb : leg.bodies) rising = std::max(rising, rb->Velocity().y);
        }
        EXPECT_LT(worst, 0.05f) << velocity.y;
        // Slowed only while moving towards the ground, never pushed away from it: a bone already
        // down is not thrown up when the rest lands (the leg folding over lifts its knee a little).
        EXPECT_LT(rising, 2.5f) << velocity.y;
        EXPECT_GT(root->GetComponent<JointSet>()->Landings(), 0);
        // It lies on the ground, not in it.
        for (Rigidbody* rb : leg.bodies) EXPECT_GT(rb->WorldCenterOfMass().y, 0.f);
        World::Get().DestroyImmediate(root);
        Steps(1);
    }
}

TEST_F(PhysicsTest, JointsOfASleepingSetAreLeftAloneWhileOtherBodiesComeAndGo) {
    Box(Vec3{0.f, -0.5f, 0.f}, Vec3{40.f, 1.f, 40.f});
    // Lying on its side just above the ground.
    auto* root = GameObject::Create("Set");
    root->transform().SetRotation(glm::angleAxis(glm::radians(90.f), Vec3{0.f, 0.f, 1.f}));
    Leg leg = ThrowLeg(*root, 0.3f, Vec3{0.f});
    std::vector<HingeJoint*> hinges = root->GetComponentsInChildren<HingeJoint>();
    ASSERT_EQ(hinges.size(), 2u);
    auto asleep = [&] {
        return std::all_of(leg.bodies.begin(), leg.bodies.end(), [](Rigidbody* rb) { return rb->IsSleeping(); });
    };
    int steps = 0;
    while (!asleep() && steps < 500) Steps(1), ++steps;
    ASSERT_TRUE(asleep()) << "never came to rest";
    std::vector<const void*> built;
    for (HingeJoint* h : hinges) built.push_back(h->Constraint());
    const float gap = leg.Gap();
    // Balls dropped and taken away, and one switched off and on, far from the set, for longer
    // than a body needs to fall asleep: the joints are not built again (which would take their
    // anchors from where the bones lie) and the set is not woken.
    for (int round = 0; round < 8; ++round) {
        Rigidbody* ball = Ball(Vec3{10.f, 2.f, 0.f});
        Steps(10);
        ball->gameObject().SetActive(false);
        Steps(10);
        ball->gameObject().SetActive(true);
        Steps(10);
        World::Get().DestroyImmediate(&ball->gameObject());
        Steps(5);
    }
    EXPECT_TRUE(asleep());
    for (size_t i = 0; i < hinges.size(); ++i) EXPECT_EQ(hinges[i]->Constraint(), built[i]);
    EXPECT_FLOAT_EQ(leg.Gap(), gap);
}

}  // namespace
