// The mannequin ragdoll lying down: whatever pose it starts from, its joints' limits are the bind
// pose's, and both sides come to rest and sleep.
#include "content/Mannequin.h"
#include "content/hero/HeroRagdoll.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec3;
using B = engine::HumanBodyBones;

class HeroRagdollTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::RegisterPhysicsLayers();
        auto* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>(Vec3{40, 1, 40});
        root = engine::GameObject::Create("Ragdoll");
        root->transform().SetPosition({0, 0.3f, 0});
        content::hero::BuildMannequinRagdoll(*root, content::HeroColors());
        engine::World::Get().Frame(0);
    }
    void TearDown() override { engine::World::Reset(); }

    engine::Transform* Bone(B b) { return content::hero::MannequinBone(*root, b); }
    float Angle(B b) { return Bone(b)->gameObject().GetComponent<engine::HingeJoint>()->Angle(); }
    void Swing(B b, float degrees) {
        Bone(b)->SetLocalRotation(glm::angleAxis(glm::radians(degrees), Vec3{1, 0, 0}));
    }
    // Posed like a model caught mid-stride (the sides swung opposite ways), as a swap poses it
    // from the model while the ragdoll is switched off.
    void StartMidStride(float side) {
        root->SetActive(false);
        Swing(B::LeftUpperArm, 35.f * side);
        Swing(B::RightUpperArm, -35.f * side);
        Swing(B::LeftLowerArm, side > 0 ? -20.f : -10.f);
        Swing(B::RightLowerArm, side > 0 ? -10.f : -20.f);
        Swing(B::LeftUpperLeg, -25.f * side);
        Swing(B::RightUpperLeg, 25.f * side);
        Swing(B::LeftLowerLeg, side > 0 ? 30.f : 5.f);
        Swing(B::RightLowerLeg, side > 0 ? 5.f : 30.f);
        root->SetActive(true);
        // One step builds the joints.
        engine::World::Get().Frame(1.0 / 60.0);
        engine::World::Get().Frame(1.0 / 60.0);
    }
    engine::GameObject* root = nullptr;
};

TEST_F(HeroRagdollTest, JointAnglesAreMeasuredFromTheBindPoseWhateverPoseItStartsFrom) {
    // Taken from the pool twice, in mirrored strides: the limits are the same both times, not
    // the last pose's.
    for (float side : {1.f, -1.f}) {
        StartMidStride(side);
        EXPECT_NEAR(Angle(B::LeftUpperArm), 35.f * side, 1.5f);
        EXPECT_NEAR(Angle(B::RightUpperArm), -35.f * side, 1.5f);
        EXPECT_NEAR(Angle(B::LeftUpperLeg), -25.f * side, 1.5f);
        EXPECT_NEAR(Angle(B::RightUpperLeg), 25.f * side, 1.5f);
        EXPECT_NEAR(Angle(side > 0 ? B::LeftLowerLeg : B::RightLowerLeg), 30.f, 1.5f);
    }
}

TEST_F(HeroRagdollTest, ABodyFallingFromEitherStrideComesToRestOnBothSidesAndSleeps) {
    for (float side : {1.f, -1.f}) {
        SCOPED_TRACE(side > 0 ? "left arm forward" : "right arm forward");
        StartMidStride(side);
        std::vector<engine::Rigidbody*> parts = root->GetComponentsInChildren<engine::Rigidbody>(true);
        ASSERT_EQ(parts.size(), 11u);
        double asleepAt = -1.0;
        // Down within a second, still about two seconds later: the joints' own stiffness stops
        // the limbs, and the whole body sleeps together.
        for (int f = 1; f <= 60 * 9 / 2 && asleepAt < 0.0; ++f) {
            engine::World::Get().Frame(1.0 / 60.0);
            bool all = true;
            for (auto* rb : parts) all = all && rb->IsSleeping();
            if (all) asleepAt = f / 60.0;
        }
        EXPECT_GT(asleepAt, 0.0) << "still moving after 4.5 s";
        for (auto* rb : parts) EXPECT_LT(glm::length(rb->AngularVelocity()), 0.05f) << rb->gameObject().Name();
        // Lying within reach of where it fell, not dragged off by its own joints.
        EXPECT_LT(glm::length(Vec3{Bone(B::Hips)->Position().x, 0.f, Bone(B::Hips)->Position().z}), 1.5f);
        root->transform().SetPosition({0, 0.3f, 0});
    }
}

}  // namespace
