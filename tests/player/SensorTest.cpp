// Water from trigger volumes and ground and water below, on real physics: counting nested
// triggers, the surface height, a bridge over water, swimming over the floor, and how often far
// people look at the ground.
#include "player/SurfaceSensor.h"

#include "engine/anim/AnimationSystem.h"
#include "player/CharacterWaterSensor.h"
#include "player/DontGoThroughThings.h"
#include "player/Human.h"

#include "engine/math/Vector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

using namespace Game::Character;
using engine::Vec3;
namespace L = engine::PhysicsLayer;

namespace {

// Runs surface, water and tunnelling checks against real colliders by stepping the world in 0.02 s
// frames. SetUp builds a probe whose SurfaceSensor sees static objects and water; Water and Solid
// place the surroundings, and MoveTo carries the probe between them so that trigger events and
// ground checks happen as they would in play. Tests then read the sensor's counts, flags and
// heights. The guard, drowning and distance tests build bodies of their own, and the last borrows
// only the probe's layer mask.
class Sensors : public ::testing::Test {
protected:
    void SetUp() override {
        // The world is reset here as well as in TearDown, so objects left by other code cannot
        // enter the trigger counts.
        engine::World::Reset();
        engine::RegisterPhysicsLayers();
        probe = engine::GameObject::Create("Probe");
        probe->SetLayer(L::Character);
        // The capsule's centre is at half its 1.8 height, so the object's position is at the feet
        // and the head is 1.8 above it.
        probe->AddComponent<engine::CapsuleCollider>(0.3f, 1.8f, Vec3{0, 0.9f, 0});
        // Dynamic, as a body is: static triggers pair with moving bodies only.
        probe->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        sensor = probe->AddComponent<SurfaceSensor>();
        sensor->SurfaceLayerMask = engine::Layers::Bit(L::SimpleStaticObject) | engine::Layers::Bit(L::Water);
        sensor->TransformPositionOffset = {0, 0.5f, 0};
        // The start 0.5 above the feet and the length of 3 bring both the water under the deck and
        // the floor under the swimmer within reach in the bridge test.
        sensor->CheckingRayLenght = 3.f;
    }
    void TearDown() override { engine::World::Reset(); }

    // A water volume whose object sits at the surface, `depth` deep, over x in [x0, x1].
    static engine::GameObject* Water(float surface, float x0, float x1, float depth = 10) {
        auto* go = engine::GameObject::Create("Water");
        go->SetLayer(L::Water);
        go->transform().SetPosition({(x0 + x1) * 0.5f, surface, 0});
        // The box is centred half its depth below the object, so its top face lies at the object's
        // own height. Surface -1.5 with depth 10.5 fills -12 to -1.5.
        go->AddComponent<engine::BoxCollider>(Vec3{x1 - x0, depth, 20}, Vec3{0, -depth * 0.5f, 0})->SetIsTrigger(true);
        return go;
    }
    static engine::GameObject* Solid(const Vec3& centre, const Vec3& size) {
        auto* go = engine::GameObject::Create("Solid");
        go->SetLayer(L::SimpleStaticObject);
        go->transform().SetPosition(centre);
        go->AddComponent<engine::BoxCollider>(size);
        return go;
    }
    void MoveTo(const Vec3& p) {
        // The body is moved rather than the transform, so physics takes part in the move; the
        // three frames let trigger events and the sensor's own step follow before a test reads
        // results.
        probe->GetComponent<engine::Rigidbody>()->MovePosition(p);
        for (int i = 0; i < 3; ++i) engine::World::Get().Frame(0.02);
    }

    engine::GameObject* probe = nullptr;
    SurfaceSensor* sensor = nullptr;
};

TEST_F(Sensors, NestedWaterTriggersCountAndKeepTheLastHeight) {
    Water(2.0f, 0, 10);   // A
    Water(2.5f, 5, 15);   // B
    // The probe is created at the origin, where its 0.3 radius already reaches over A's edge at x
    // = 0, so it starts the sequence from well outside.
    MoveTo({-20, 0, 0});
    EXPECT_FALSE(sensor->InWater());
    MoveTo({2, 0, 0});  // in A
    EXPECT_EQ(sensor->WaterTriggersCount(), 1);
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 2.0f);
    MoveTo({7, 0, 0});  // in A and B
    EXPECT_EQ(sensor->WaterTriggersCount(), 2);
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 2.5f);
    MoveTo({12, 0, 0});  // left A
    // Leaving A must lower the count from 2 to 1, not clear it: a plain in-water flag would be
    // lost here although the probe is still in B.
    EXPECT_EQ(sensor->WaterTriggersCount(), 1);
    EXPECT_TRUE(sensor->InWater());
    MoveTo({30, 0, 0});  // left B
    EXPECT_FALSE(sensor->InWater());
    // The height outlives the water, so a caller has to ask InWater before relying on it; only
    // Reset below restores the default.
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), 2.5f);
    // Entering the same trigger twice in a row counts once.
    auto* a = engine::GameObject::Find("Water")->GetComponent<engine::BoxCollider>();
    // Called directly, without physics, while the probe is outside both volumes. Both objects are
    // named "Water", and either one serves.
    sensor->OnTriggerEnter(*a);
    sensor->OnTriggerEnter(*a);
    EXPECT_EQ(sensor->WaterTriggersCount(), 1);
    sensor->Reset();
    EXPECT_EQ(sensor->WaterTriggersCount(), 0);
    EXPECT_FLOAT_EQ(sensor->CurrWaterSurfaceHeight(), WaterSensor::defaultSurfaceHeight);
}

TEST_F(Sensors, BridgeOverWaterAndSwimmingOverTheFloor) {
    Water(-1.5f, -50, 50, 10.5f);
    Solid({0, -0.25f, 0}, {4, 0.5f, 20});  // a deck from -0.5 to 0, over the water
    Solid({20, -12.5f, 0}, {10, 1, 20});   // the floor at -12 further along
    MoveTo({0, 0.02f, 0});
    EXPECT_TRUE(sensor->AboveGround());
    // The water is 1.52 below the feet with the deck in between, so the ground hit must not hide
    // it.
    EXPECT_TRUE(sensor->AboveWater());
    EXPECT_FALSE(sensor->InWater());
    EXPECT_NEAR(sensor->CurrGroundSurfaceHeight(), 0.f, 1e-3f);
    EXPECT_NEAR(sensor->CurrWaterSurfaceHeight(), -1.5f, 1e-3f);
    // Swimming within reach of the floor: in water, ground below, no water "below".
    MoveTo({20, -11.f, 0});
    // The capsule spans -11 to -9.2, wholly under the surface at -1.5 and 1 above the floor's top
    // at -12.
    EXPECT_TRUE(sensor->InWater());
    EXPECT_TRUE(sensor->AboveGround());
    EXPECT_FALSE(sensor->AboveWater());
    EXPECT_NEAR(sensor->CurrGroundSurfaceHeight(), -12.f, 1e-3f);
}

TEST_F(Sensors, TheGuardPutsATunnellingBodyBackAboveAThinRoof) {
    Solid({0, 0, 0}, {10, 0.1f, 10});  // a roof from -0.05 to 0.05
    auto* faller = engine::GameObject::Create("Faller");
    faller->transform().SetPosition({0, 6, 0});
    faller->AddComponent<engine::CapsuleCollider>(0.3f, 1.8f, Vec3{0, 0.9f, 0});
    auto* rb = faller->AddComponent<engine::Rigidbody>();
    auto* guard = faller->AddComponent<DontGoThroughThings>();
    guard->layerMask = engine::Layers::Bit(L::SimpleStaticObject);
    // Lets the guard run a frame at ordinary speed before the body is thrown at the roof.
    engine::World::Get().Frame(0.02);
    // At 200 per second the body covers 4 in a 0.02 s frame, forty times the roof's thickness of
    // 0.1, so it can be above the roof in one step and below it in the next.
    rb->SetVelocity({0, -200, 0});
    for (int i = 0; i < 20; ++i) engine::World::Get().Frame(0.02);
    EXPECT_GT(rb->Position().y, 0.f);
    // The speed has to be cut as well as the position restored; the extra 0.01 leaves room for
    // float rounding.
    EXPECT_LE(engine::math::Magnitude(rb->Velocity()), 5.01f);
    EXPECT_GT(guard->PartialExtent(), 0.f);
}

TEST_F(Sensors, NonPlayerBodiesDrownOnlyWithTheHeadUnder) {
    Water(0.f, -50, 50, 20);
    for (float depth : {1.f, 2.f}) {
        auto* go = engine::GameObject::Create("Walker");
        go->SetLayer(L::Character);
        // With the feet at -depth, the head is at 0.8 for depth 1 and at -0.2 for depth 2. Gravity
        // is off, so both bodies stay at that depth for the whole second.
        go->transform().SetPosition({float(depth) * 10, -depth, 0});
        go->AddComponent<engine::CapsuleCollider>(0.3f, 1.8f, Vec3{0, 0.9f, 0});
        go->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        auto* body = go->AddComponent<Human>();
        body->Initialization(true);
        auto* water = go->AddComponent<CharacterWaterSensor>();
        water->Init(body);
        // Set by hand so that the shallow walker's false below shows the flag being cleared, not
        // merely left at its default.
        body->IsInWater = true;
        for (int i = 0; i < 50; ++i) engine::World::Get().Frame(0.02);
        if (depth < 1.6f) {
            EXPECT_EQ(body->Health.Current, body->Health.Max) << depth;
            EXPECT_FALSE(body->IsInWater) << depth;
        } else {
            EXPECT_LT(body->Health.Current, body->Health.Max) << depth;
            EXPECT_EQ(body->LastDamageType, DamageType::Water) << depth;
        }
    }
}

TEST_F(Sensors, FarPeopleOnLevelGroundLookLessOftenTheHeroAndNearPeopleEveryStep) {
    engine::GameObject* ground = Solid({0, -0.25f, 0}, {400, 0.5f, 400});
    auto* viewer = engine::GameObject::Create("Viewer");  // looking along +z
    viewer->transform().SetPosition({0, 1.7f, -5});
    engine::AnimationSystem::Instance().SetViewer(viewer);
    struct Case {
        const char* who;
        Vec3 at;
        bool reduces;
        // An upper limit, not an exact step: the ground may vanish anywhere within a body's
        // interval, so a far person may also notice sooner.
        int stepsToNotice;  // after the ground went
    };
    const Case cases[] = {
        {"the hero far ahead", {0, 0, 150}, false, 1},
        {"a person near the camera", {2, 0, 5}, true, 1},
        {"a person far ahead", {-3, 0, 150}, true, 4},
        {"a person far behind", {3, 0, -150}, true, 8},
    };
    std::vector<SurfaceSensor*> sensors;
    for (const Case& c : cases) {
        auto* go = engine::GameObject::Create(c.who);
        go->SetLayer(L::Character);
        go->transform().SetPosition(c.at);
        go->AddComponent<engine::CapsuleCollider>(0.3f, 1.8f, Vec3{0, 0.9f, 0});
        go->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        auto* s = go->AddComponent<SurfaceSensor>();
        s->SurfaceLayerMask = sensor->SurfaceLayerMask;
        s->TransformPositionOffset = {0, 0.5f, 0};
        s->CheckingRayLenght = 1.f;
        s->ReduceWithDistance = c.reduces;
        sensors.push_back(s);
    }
    // Twenty steps exceed twice the longest interval of 8, so even the person far behind has
    // looked at the ground before it goes.
    for (int i = 0; i < 20; ++i) engine::World::Get().Frame(0.02);
    for (SurfaceSensor* s : sensors) ASSERT_TRUE(s->AboveGround()) << s->gameObject().Name();
    // The ground goes at once under all of them; each finds it gone within its interval.
    ground->SetActive(false);
    // Zero means not noticed yet. A body that misses the change in all eight steps keeps 0 and
    // fails the lower check.
    std::vector<int> noticed(sensors.size(), 0);
    for (int step = 1; step <= 8; ++step) {
        engine::World::Get().Frame(0.02);
        for (size_t i = 0; i < sensors.size(); ++i)
            if (!noticed[i] && !sensors[i]->AboveGround()) noticed[i] = step;
    }
    for (size_t i = 0; i < sensors.size(); ++i) {
        EXPECT_GE(noticed[i], 1) << cases[i].who;
        EXPECT_LE(noticed[i], cases[i].stepsToNotice) << cases[i].who;
    }
    // Off the ground, every body looks every step again.
    ground->SetActive(true);
    // One frame has to be enough even for the person behind, who could take up to 8 steps while on
    // level ground.
    engine::World::Get().Frame(0.02);
    for (size_t i = 0; i < sensors.size(); ++i) EXPECT_TRUE(sensors[i]->AboveGround()) << cases[i].who;
}

}  // namespace
