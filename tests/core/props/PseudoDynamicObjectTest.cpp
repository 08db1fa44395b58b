// Street props stay static under small hits, come loose under hard ones, are speed-capped for a
// while, and stand back at their place when their sector switches them off.
#include "core/PseudoDynamicObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vec3;
using engine::World;

namespace {
// Builds a prop from a box collider and a PseudoDynamicObject, then knocks it loose in three ways:
// a hand-made collision, a simulated hit and a direct ReplaceOnDynamic call. A loose prop has a
// Rigidbody and a static one has none, so IsDynamic and Body are two views of one state. Switching
// the game object off leads back to the static state. World::Reset around each test destroys the
// objects, and with them the pointers a test holds.
class Props : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }

    PseudoDynamicObject* MakeProp(Vec3 at) {
        GameObject* go = GameObject::Create("Bin");
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>();
        return go->AddComponent<PseudoDynamicObject>();
    }
    // Each frame is 0.02 s, so 50 of them make one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Frame(0.02);
    }
};
}  // namespace

TEST_F(Props, ImpulseThresholdDecidesAndTheHitterKeepsItsSpeed) {
    struct Case {
        float impulse;
        bool loose;
    };
    // The threshold is inclusive: 999 leaves the prop static and exactly 1000 frees it. The
    // impulse below points along -z, so its size counts and not its sign.
    for (Case c : {Case{999.f, false}, Case{1000.f, true}}) {
        // A freed prop would stay dynamic, so the second case needs a new one.
        World::Reset();
        PseudoDynamicObject* prop = MakeProp({0, 0.5f, 0});
        GameObject* car = GameObject::Create("Car");
        car->AddComponent<engine::BoxCollider>();
        auto* body = car->AddComponent<engine::Rigidbody>();
        body->SetVelocity({0, 0, 0.5f});  // what the solver left after the hit
        engine::Collision hit;
        hit.rigidbody = body;
        hit.gameObject = car;
        hit.impulse = {0, 0, -c.impulse};
        hit.relativeVelocity = {0, 0, 12};
        prop->OnCollisionEnter(hit);
        EXPECT_EQ(prop->IsDynamic(), c.loose) << c.impulse;
        EXPECT_EQ(prop->Body() != nullptr, c.loose);
        if (c.loose) {
            // The prop stood still, so the relative velocity of 12 is the car's own speed before
            // the hit; it replaces the 0.5 left by the solver.
            EXPECT_FLOAT_EQ(body->Velocity().z, 12.f);
        }
    }
}

TEST_F(Props, RealHitsOnPhysicsBodies) {
    PseudoDynamicObject* prop = MakeProp({0, 0.5f, 0});
    GameObject* pebble = GameObject::Create("Pebble");
    pebble->transform().SetPosition({0, 0.5f, -2});
    pebble->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    auto* light = pebble->AddComponent<engine::Rigidbody>();
    light->SetUseGravity(false);
    light->SetVelocity({0, 0, 3});
    // 60 frames are 1.2 s, in which the pebble can travel 3.6 units, more than the 2 between the
    // centres.
    Frames(60);
    EXPECT_FALSE(prop->IsDynamic());

    GameObject* truck = GameObject::Create("Truck");
    truck->transform().SetPosition({0, 0.5f, 4});
    truck->AddComponent<engine::BoxCollider>();
    auto* heavy = truck->AddComponent<engine::Rigidbody>();
    // 2000 at speed 10 carries a momentum of 20000, far above the impulse threshold of 1000.
    heavy->SetMass(2000);
    heavy->SetUseGravity(false);
    heavy->SetVelocity({0, 0, -10});
    Frames(60);
    EXPECT_TRUE(prop->IsDynamic());
    EXPECT_LT(heavy->Velocity().z, -5.f);  // not stopped dead by the prop
}

TEST_F(Props, ThrownPropIsSpeedCappedForFiveSecondsOnly) {
    PseudoDynamicObject* prop = MakeProp({0, 100, 0});
    prop->ReplaceOnDynamic({200.f * 100.f, 0, 0}, Vec3(0.f));
    ASSERT_TRUE(prop->IsDynamic());
    engine::Rigidbody* rb = prop->Body();
    // Without gravity, falling adds nothing to the speeds compared below.
    rb->SetUseGravity(false);
    Frames(1);
    EXPECT_NEAR(glm::length(rb->Velocity()), 75.f, 0.5f);
    Frames(240);  // 4.8 s into the cap
    // Speeding the prop up again shows that the cap is applied continually and not just at the
    // throw. This check falls at 242 * 0.02 = 4.84 s.
    rb->SetVelocity({200, 0, 0});
    Frames(1);
    EXPECT_NEAR(glm::length(rb->Velocity()), 75.f, 0.5f);
    Frames(20);
    // 262 frames or 5.24 s have passed, so the cap no longer cuts the speed to 75.
    rb->SetVelocity({200, 0, 0});
    Frames(1);
    EXPECT_GT(glm::length(rb->Velocity()), 150.f);
}

TEST_F(Props, SwitchingTheObjectOffRestoresTheStaticProp) {
    PseudoDynamicObject* prop = MakeProp({3, 0.5f, 3});
    prop->ReplaceOnDynamic({0, 5000, 0}, {100, 0, 0});
    Frames(30);
    EXPECT_GT(prop->transform().Position().y, 1.f);
    prop->SetEnabled(false);  // disabling the component alone changes nothing
    EXPECT_TRUE(prop->IsDynamic());
    prop->SetEnabled(true);
    prop->gameObject().SetActive(false);
    EXPECT_FALSE(prop->IsDynamic());
    // The body must be gone as soon as SetActive returns, with no frame in between.
    EXPECT_EQ(prop->gameObject().GetComponent<engine::Rigidbody>(), nullptr);
    prop->gameObject().SetActive(true);
    // Ten frames would let a prop that still had a body fall away from its place.
    Frames(10);
    EXPECT_LT(glm::distance(prop->transform().Position(), Vec3(3, 0.5f, 3)), 1e-4f);
}
