// The garage vehicle on the game's own garage: the stored choice made at start, the exchange at
// once when the garage is clear, and put off while the player sits in the garage vehicle, while it
// is out in the world or while someone stands in the garage.
#include "content/hero/HeroPlacement.h"
#include "content/hero/HeroRagdoll.h"
#include "content/vehicles/GaragePlacement.h"
#include "content/vehicles/VehicleModels.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/BaseProfile.h"
#include "core/ControlableObjectRespawner.h"
#include "core/PoolManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "missions/GameItemVehicle.h"
#include "missions/ItemsManager.h"
#include "tests/engine/prefs/PrefsFixture.h"
#include "vehicles/GarageManager.h"
#include "vehicles/GarageSensor.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vec3;
using Game::Items::GameItemVehicle;

namespace {

// Starts each test from an empty world holding a pool manager, an items manager and a flat ground,
// and steps it by hand in frames of 0.02 seconds. The garage itself comes only with Build, so a
// test can store a choice before the garage starts. Build also sets the garage pointer that
// Respawner, Sensor and Kept go through, so none of them may be called before it.
class GarageTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
        engine::RegisterPhysicsLayers();
        engine::NavMesh::InstallStub();
        content::hero::RegisterHeroRagdoll();
        content::vehicles::RegisterVehicleTemplates();
        GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        GameObject::Create("ItemsManager")->AddComponent<Game::Items::ItemsManager>();
        auto* ground = GameObject::Create("Ground");
        ground->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
        // The box is one unit thick, so a centre at -0.5 puts its top at height 0, where the
        // garage and the cars are placed.
        ground->transform().SetPosition(Vec3(0.f, -0.5f, 0.f));
        ground->AddComponent<engine::BoxCollider>(Vec3(400.f, 1.f, 400.f));
    }
    void TearDown() override {
        engine::World::Reset();
        PrefsFixture::TearDown();
    }
    // The garage at the origin with the first car as the scene's own vehicle.
    void Build() {
        content::vehicles::PlaceGarage(Vec3(0.f), 0.f, Template(0));
        garage = GarageManager::Instance();
        // 75 frames pass before a test looks at the kept vehicle or the sensor's count, because
        // both are filled in while the world runs.
        Run(1.5);
    }
    static std::string Template(int k) {
        return content::vehicles::CarTemplateName(content::vehicles::CarModels()[k].name);
    }
    static void Run(double seconds) {
        // Adding 0.5 before the cut to int rounds to the nearest frame. 1.5 / 0.02 gives 75 frames
        // even if the division lands a hair below 75.
        for (int i = 0; i < int(seconds / 0.02 + 0.5); ++i) engine::World::Get().Frame(0.02);
    }
    ControlableObjectRespawner* Respawner() const { return garage->MainRespawner.Get(); }
    Game::Vehicle::GarageSensor* Sensor() const { return garage->GarageSensor.Get(); }
    GameObject* Kept() const { return Respawner()->GetControlledObject(); }
    GameItemVehicle* Item(int k) const {
        // Item ids follow the order of the car models, so the same k picks a template here and in
        // Template. The cast gives null for an item of another type.
        return dynamic_cast<GameItemVehicle*>(
            Game::Items::ItemsManager::Instance()->GetItem(content::vehicles::kVehicleItemBase + k));
    }
    // A missing key reads as -1, so it can't be mistaken for a stored 0.
    static int Stored() { return core::BaseProfile::ResolveValue<int>(GarageManager::VehicleKey, -1); }
    // Only the start of the name is compared, so whatever follows the template's name on an
    // instance doesn't matter. An empty garage gives false.
    bool Keeps(int k) const { return Kept() && Kept()->Name().starts_with(Template(k)); }

    GarageManager* garage = nullptr;
};

TEST_F(GarageTest, TheStoredVehicleIsMadeAtStartAndAnUnknownIdLeavesTheScenesOwn) {
    const struct {
        int stored;
        int kept;
    } cases[] = {{0, 0}, {12345, 0}, {content::vehicles::kVehicleItemBase + 2, 2}};
    // The stored choice is read when the garage starts, so each case needs a new world and must
    // store its value before Build. The ids 0 and 12345 leave car 0 in place, while the third case
    // puts car 2 there.
    for (const auto& c : cases) {
        engine::World::Reset();
        SetUp();
        core::BaseProfile::StoreValue<int>(c.stored, GarageManager::VehicleKey);
        Build();
        ASSERT_NE(Kept(), nullptr) << c.stored;
        EXPECT_TRUE(Keeps(c.kept)) << c.stored << " keeps " << Kept()->Name();
        EXPECT_EQ(Sensor()->EnteredVehicles(), 1u) << "the garage sees its vehicle";
    }
}

TEST_F(GarageTest, ChoosingAnotherVehicleExchangesItAtOnceInAClearGarageAndTheSameOneDoesNothing) {
    Build();
    // The pointer is kept to tell the same object from a new one of the same model, which a check
    // by name would miss.
    GameObject* old = Kept();
    garage->SetVehicle(Item(0));  // the one kept already
    EXPECT_EQ(Kept(), old);
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(Sensor()->Exchanges(), 0);

    garage->SetVehicle(Item(1));
    EXPECT_EQ(Stored(), content::vehicles::kVehicleItemBase + 1);
    // No frame has run since SetVehicle, so the exchange took place inside the call. The old car
    // is already back in the pool and no request is left over.
    EXPECT_TRUE(Keeps(1));
    EXPECT_FALSE(PoolManager::Instance()->IsInUse(old));
    EXPECT_FALSE(Sensor()->SpawnRequest());
    Run(1.0);
    EXPECT_EQ(Sensor()->EnteredVehicles(), 1u);  // the old one's entry went with it
}

TEST_F(GarageTest, TheExchangeWaitsForThePlayerToLeaveTheGarageVehicle) {
    Build();
    GameObject* old = Kept();
    GameObject* hero = content::hero::BuildHero(Vec3(10.f, 0.05f, 0.f), 0.f);
    // A kinematic body isn't moved by gravity or contacts, so the hero stays where its parent
    // carries it.
    hero->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // Being a child of the car is what makes the hero count as sitting in it here; the car is not
    // actually driven.
    hero->transform().SetParent(&old->transform(), true);
    garage->SetVehicle(Item(2));
    EXPECT_TRUE(Sensor()->SpawnRequest());
    EXPECT_EQ(Respawner()->ObjectPrefab.Get(), Item(2)->VehiclePrefab.Get());  // a respawn would make it
    EXPECT_EQ(Kept(), old);
    // The request has 125 frames in which it could go through, and the same car must still be
    // there.
    Run(2.5);
    EXPECT_EQ(Kept(), old);

    hero->transform().SetParent(nullptr, true);
    // The hero is put ten metres off as well as detached, so that it doesn't hold the exchange
    // back by standing in the garage.
    hero->transform().SetPosition(Vec3(10.f, 0.05f, 0.f));
    // The waiting request goes through by itself within 55 frames, without a second SetVehicle.
    Run(1.1);
    EXPECT_FALSE(Sensor()->SpawnRequest());
    EXPECT_TRUE(Keeps(2));
}

TEST_F(GarageTest, AGarageVehicleOutInTheWorldOrSomeoneInTheGarageHoldsTheExchangeBack) {
    Build();
    GameObject* old = Kept();
    old->transform().SetPosition(Vec3(40.f, 0.f, 0.f));
    // The sensor gets 25 frames to notice that the car is gone before another one is chosen.
    Run(0.5);
    garage->SetVehicle(Item(1));
    Run(2.0);
    EXPECT_EQ(Kept(), old);
    EXPECT_TRUE(Sensor()->SpawnRequest());

    // Driven back in while a passer-by stands in the garage.
    auto* person = GameObject::Create("Person");
    person->SetLayer(engine::PhysicsLayer::Character);
    person->transform().SetPosition(Vec3(0.9f, 0.f, 2.f));
    person->AddComponent<engine::CapsuleCollider>(0.3f, 1.8f, Vec3(0.f, 0.9f, 0.f));
    person->AddComponent<engine::Rigidbody>()->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    // The person must be noticed before the car returns. Otherwise there would be a moment with
    // the car back and the garage clear, and the exchange would go through.
    Run(0.1);
    old->transform().SetPosition(Vec3(0.f, 0.f, 0.f));
    Run(2.0);
    EXPECT_EQ(Kept(), old);

    engine::World::Get().Destroy(person);
    Run(2.1);
    EXPECT_TRUE(Keeps(1));
    EXPECT_FALSE(Sensor()->SpawnRequest());
}

TEST_F(GarageTest, AVehicleTakenBackByThePoolInsideTheGarageNeverBlocksIt) {
    Build();
    // Someone else's car left in the garage, then taken back by the pool (as an idle parked car is).
    auto* stray = PoolManager::Instance()->GetFromPool(engine::Templates::Get(Template(3)), Vec3(0.f, 0.f, 1.f));
    Run(0.5);
    EXPECT_EQ(Sensor()->EnteredVehicles(), 2u);
    PoolManager::Instance()->ReturnToPool(stray);
    // No frame runs between the return to the pool and this call, so the sensor has to discount
    // the stray without waiting for another physics step.
    garage->SetVehicle(Item(1));
    EXPECT_TRUE(Keeps(1));

    // A pending exchange dropped by switching the sensor off is tried again when it comes back.
    GameObject* hero = content::hero::BuildHero(Vec3(10.f, 0.05f, 0.f), 0.f);
    hero->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    hero->transform().SetParent(&Kept()->transform(), true);
    garage->SetVehicle(Item(2));
    // The hero still sits in the car, so a request is pending at this point, and switching the
    // sensor off clears it.
    Sensor()->SetEnabled(false);
    EXPECT_FALSE(Sensor()->SpawnRequest());
    hero->transform().SetParent(nullptr, true);
    hero->transform().SetPosition(Vec3(10.f, 0.05f, 0.f));
    // The hero leaves while the sensor is off, so the exchange that follows can only come from
    // switching it on again.
    Run(0.5);
    Sensor()->SetEnabled(true);
    Run(0.1);
    EXPECT_TRUE(Keeps(2));
}

}  // namespace
