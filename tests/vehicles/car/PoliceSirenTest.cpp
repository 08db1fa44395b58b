// The police car's siren: silent without a crew; with one, the lights take turns every half
// second; all off once the crew gets out.
#include "content/vehicles/VehicleTemplates.h"
#include "core/PoolManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/PoliceSiren.h"

#include <gtest/gtest.h>

using namespace Game::Vehicle;
using engine::GameObject;
using engine::Vec3;

namespace {

// Takes a pooled police car from the game's own templates, with or without a DummyDriver parented
// to it, and steps the world by hand in 0.02 s frames to watch the siren. SetUp registers the
// templates and builds the pool and the ground before TakePoliceCar asks for a car. Time moves
// only inside Run, so a check right after a call sees what that call did by itself.
class PoliceSirenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        content::vehicles::RegisterVehicleTemplates();
        GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        auto* ground = GameObject::Create("Ground");
        ground->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
        ground->transform().SetPosition(Vec3(0.f, -0.5f, 0.f));
        ground->AddComponent<engine::BoxCollider>(Vec3(100.f, 1.f, 100.f));
    }
    void TearDown() override { engine::World::Reset(); }
    static void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame; plain truncation would lose a frame when the
        // division lands just under a whole number. 0.1 s gives 5 frames.
        for (int i = 0; i < int(seconds / 0.02 + 0.5); ++i) engine::World::Get().Frame(0.02);
    }
    PoliceSiren* TakePoliceCar(bool crew) {
        auto* car = PoolManager::Instance()->GetFromPool<DrivableCar>(
            engine::Templates::Get(content::vehicles::CarTemplateName("Police")), Vec3(0.f));
        // The crew goes on after the take but before a frame runs, so it is aboard by the time the
        // siren looks for it.
        if (crew) driver = GameObject::Create("Crew", &car->transform())->AddComponent<DummyDriver>();
        return car->GetComponent<PoliceSiren>();
    }
    DummyDriver* driver = nullptr;
};

TEST_F(PoliceSirenTest, WithoutACrewItStaysSilent) {
    PoliceSiren* siren = TakePoliceCar(false);
    ASSERT_NE(siren, nullptr);
    Run(2.0);
    EXPECT_FALSE(siren->Working());
    EXPECT_FALSE(siren->RedLight->ActiveSelf());
    EXPECT_FALSE(siren->BlueLight->ActiveSelf());
}

TEST_F(PoliceSirenTest, WithACrewTheLightsTakeTurnsUntilTheCrewGetsOut) {
    PoliceSiren* siren = TakePoliceCar(true);
    ASSERT_NE(siren, nullptr);
    Run(0.1);
    EXPECT_FALSE(siren->Working());  // the crew is looked for 0.2 s after the take
    Run(0.2);
    ASSERT_TRUE(siren->Working());
    EXPECT_TRUE(siren->SirenAudioSource->isPlaying());
    int flips = 0;
    bool red = siren->RedLightOn();
    for (int i = 0; i < 100; ++i) {  // 2 s
        Run(0.02);
        EXPECT_NE(siren->RedLight->ActiveSelf(), siren->BlueLight->ActiveSelf());
        if (siren->RedLightOn() != red) ++flips, red = siren->RedLightOn();
    }
    // Two seconds at half a second a light make 4 flips; one either way allows for where in its
    // turn the count begins.
    EXPECT_GE(flips, 3);
    EXPECT_LE(flips, 5);
    // No frame runs after this call, so the siren, its sound and both lights must be off by the
    // time it returns.
    driver->DummyExitEvent();
    EXPECT_FALSE(siren->Working());
    EXPECT_FALSE(siren->SirenAudioSource->isPlaying());
    EXPECT_FALSE(siren->RedLight->ActiveSelf());
    EXPECT_FALSE(siren->BlueLight->ActiveSelf());
}

}  // namespace
