// The humanoid body's own rules: collision damage, nested knock-down immunities, the speed
// knock-down and the ragdoll swap, on a small rig with named bones.
#include "player/Human.h"

#include "engine/math/Vector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

using namespace Game::Character;
using engine::Vec3;

namespace {

constexpr const char* kTestRagdoll = "TestRagdoll";

// A body with the bones the swap copies ("metarig/mixamorig:Hips/Spine"), facing +Z.
class HumanRig : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::RegisterPhysicsLayers();
        engine::Templates::Register(kTestRagdoll, [](engine::GameObject& root) {
            auto* rig = engine::GameObject::Create("metarig", &root.transform());
            auto* hips = engine::GameObject::Create("mixamorig:Hips", &rig->transform());
            hips->AddComponent<engine::BoxCollider>(Vec3{0.3f, 0.3f, 0.2f});
            auto* rb = hips->AddComponent<engine::Rigidbody>();
            // Kinematic in the template, so a ragdoll found non-kinematic later proves that the
            // swap switched it off.
            rb->SetIsKinematic(true);
            engine::GameObject::Create("Spine", &hips->transform());
        });
        body = engine::GameObject::Create("Body");
        auto* rig = engine::GameObject::Create("metarig", &body->transform());
        auto* hips = engine::GameObject::Create("mixamorig:Hips", &rig->transform());
        // The template's bones are given no offsets, so a pose found on the ragdoll must have come
        // from the copy.
        hips->transform().SetLocalPosition({0, 0.95f, 0});
        auto* spine = engine::GameObject::Create("Spine", &hips->transform());
        spine->transform().SetLocalPosition({0, 0.1f, 0.02f});
        // Has no counterpart in the template; the copy has to pass over it.
        engine::GameObject::Create("Unmatched", &hips->transform());
        human = body->AddComponent<Human>();
        human->RagdollTemplate = kTestRagdoll;
        human->Initialization(true);
    }
    void TearDown() override { engine::World::Reset(); }

    engine::GameObject* body = nullptr;
    Human* human = nullptr;
};

// The damage is the size of velocity · normal: -15 × -1 gives 15. The big-dynamic layer triples it
// to 45, and there a hit from behind doubles that to 90. At 9.9 there is neither damage nor
// knock-down.
TEST_F(HumanRig, CollisionDamageTable) {
    const int big = engine::PhysicsLayer::BigDynamic;
    struct Case {
        const char* what;
        Vec3 relativeVelocity, normal;
        int layer;
        float expected;
    };
    const Case cases[] = {
        {"a car at 15 along the normal, from the front", {0, 0, -15}, {0, 0, -1}, 0, 15},
        {"the same on the big-dynamic layer", {0, 0, -15}, {0, 0, -1}, big, 45},
        {"big dynamic from behind", {0, 0, 15}, {0, 0, 1}, big, 90},
        {"below the knock-down threshold", {0, 0, -9.9f}, {0, 0, -1}, 0, 0},
        // Signed the other way: the impact hurts by its size instead of healing.
        {"a value of -12", {0, 0, -12}, {0, 0, 1}, 0, 12},
    };
    for (const Case& c : cases) {
        // The case before may have left a ragdoll and a switched-off body, so both are undone and
        // health is refilled before the next impact.
        human->ClearCurrentRagdoll();
        body->SetActive(true);
        human->Health.Setup();
        CollisionRecord rec{c.relativeVelocity, c.normal, {0, 1, 0}, c.layer, nullptr};
        EXPECT_NEAR(human->CollisionDamage(rec), c.expected, 1e-3f) << c.what;
        EXPECT_NEAR(human->Health.Max - human->Health.Current, c.expected, 1e-3f) << c.what;
        EXPECT_EQ(human->CurrentRagdoll() != nullptr, c.expected > 0) << c.what << ": knocked down";
    }
}

TEST_F(HumanRig, CollisionDamageNamesTheDriverAndSparesSwimmersAndTheImmune) {
    auto* driverObject = engine::GameObject::Create("Driver");
    auto* driver = driverObject->AddComponent<HitEntity>();
    // -20 along a normal of -1 gives an impact of 20. The same record is used for both calls, so
    // the difference between 0 and 20 comes from the body's flags and not from the impact.
    CollisionRecord rec{{0, 0, -20}, {0, 0, -1}, {0, 1, 0}, 0, driver};
    human->IsInWater = true;
    EXPECT_EQ(human->CollisionDamage(rec), 0.f);
    human->IsInWater = false;
    human->SetRDCollInvul(true);
    EXPECT_NEAR(human->CollisionDamage(rec), 20.f, 1e-3f);
    EXPECT_EQ(human->LastHitOwner.Get(), driver);
    EXPECT_EQ(human->LastDamageType, DamageType::Collision);
    EXPECT_EQ(human->CurrentRagdoll(), nullptr) << "collision-immune: hurt, not knocked down";
}

TEST_F(HumanRig, ImmunitiesNest) {
    // The collision immunity is a count: two on and one off leave 1, so it holds. Two more off
    // stop at 0; at -1 the next on would just reach 0 and the immunity would be lost.
    human->SetRDCollInvul(true);
    human->SetRDCollInvul(true);
    human->SetRDCollInvul(false);
    EXPECT_TRUE(human->RDCollInvul());
    human->SetRDCollInvul(false);
    human->SetRDCollInvul(false);  // never below zero
    EXPECT_FALSE(human->RDCollInvul());
    human->SetRDCollInvul(true);
    EXPECT_TRUE(human->RDCollInvul());
    // Full immunity needs both the collision and the explosion count above zero, and switching it
    // off takes one from each.
    EXPECT_FALSE(human->RDFullInvul());
    human->SetRDExpInvul(true);
    EXPECT_TRUE(human->RDFullInvul());
    human->SetRDFullInvul(false);
    EXPECT_FALSE(human->RDCollInvul());
    EXPECT_FALSE(human->RDExpInvul());
}

TEST_F(HumanRig, SpeedKnockDownAfterTheGraceTimeOnlyForHorizontalSpeed) {
    // Moves the body by setting its position, 50 steps to the second, and returns the time of the
    // knock-down, or -1 if the body stayed up. At 25 units per second a step is 0.5 units.
    auto run = [&](Vec3 perSecond, double seconds) {
        for (int i = 0; i < int(seconds * 50); ++i) {
            body->transform().SetPosition(body->transform().Position() + perSecond * 0.02f);
            engine::World::Get().Frame(0.02);
            if (human->CurrentRagdoll()) return i * 0.02;
        }
        return -1.0;
    };
    // Straight down at 25 units per second: never.
    EXPECT_LT(run({0, -25, 0}, 4), 0);
    // Re-enabled, the grace time starts again: no check in the first 2 s, then 25 sideways fells it.
    body->SetActive(false);
    body->SetActive(true);
    const double at = run({25, 0, 0}, 4);
    // 1.98 is the 100th step, index 99 × 0.02, the one that completes the first 2 s.
    EXPECT_GE(at, 1.98);
    EXPECT_LT(at, 3.1);
}

TEST_F(HumanRig, RagdollSwapCopiesThePoseByNameAndPutsTheBodyAway) {
    body->transform().SetPosition({3, 0, 4});
    // Moved away from the rig's 0.95, so the ragdoll must take the current pose. The body at {3,
    // 0, 4} plus 0.5 up puts the hips at {3, 0.5, 4}; the spine adds {0, 0.1, 0.02} and ends at
    // {3, 0.6, 4.02}.
    body->transform().Find("metarig/mixamorig:Hips")->SetLocalPosition({0, 0.5f, 0});
    human->ReplaceOnRagdoll(true, false);
    engine::GameObject* ragdoll = human->CurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_FALSE(body->ActiveSelf());
    engine::Transform* hips = human->GetRagdollHips();
    ASSERT_NE(hips, nullptr);
    EXPECT_NEAR(engine::math::Distance(hips->Position(), Vec3{3, 0.5f, 4}), 0.f, 1e-4f);
    EXPECT_EQ(hips->gameObject().Layer(), human->LayerNumber);
    EXPECT_FALSE(hips->gameObject().GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_NEAR(engine::math::Distance(hips->Find("Spine")->Position(), Vec3{3, 0.6f, 4.02f}), 0.f, 1e-4f);
    // The get-up hands the body back where the ragdoll lies.
    human->WakeUpFromRagdoll();
    EXPECT_TRUE(body->ActiveSelf());
    EXPECT_EQ(human->CurrentRagdoll(), nullptr);
}

}  // namespace
