// What the player side uses of a vehicle: the kinds' answers, entering by speed, the sides, the
// drive with its borrowed controller, and the metro clearing its box of vehicles.
#include "vehicles/DrivableVehicle.h"

#include "combat/Faction.h"
#include "core/PoolManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "hud/Metro.h"
#include "missions/GameEventManager.h"
#include "vehicles/DrivableBike.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/DrivableHelicopter.h"
#include "vehicles/DrivableMotorcycle.h"
#include "vehicles/DrivableTank.h"
#include "vehicles/SteeringWheels.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleStatus.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Templates;
using engine::World;
using namespace Game::Vehicle;
using Game::GlobalComponent::Qwest::GameEventManager;

namespace {

// Checks what a vehicle does for whoever uses it, on a small sedan template put together here
// instead of the game's own content. SetUp registers the controller and the sedan, then creates
// the pool and an event manager whose handler writes into the fixture's log. A test takes a car
// from the pool, calls Drive, GetOut or the metro's sweep, and reads the outcome from the car, the
// pool and the log. No frame runs between those calls and their checks, so the effects have to be
// there on return.
struct VehicleEvents : GameEventManager::GameEvent {
    std::vector<std::string>* log = nullptr;
    void GetIntoVehicleEvent(DrivableVehicle*) override { log->push_back("in"); }
    void GetOutVehicleEvent(DrivableVehicle*) override { log->push_back("out"); }
};

class DrivableVehicleTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Templates::Register("CarController",
                            [](GameObject& root) { root.AddComponent<VehicleController>(); });
        Templates::Register("Sedan", [](GameObject& root) {
            root.AddComponent<engine::BoxCollider>(engine::Vec3(2, 1.5f, 4));
            // This world has no ground; with gravity on, the car would fall as frames run.
            root.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
            auto* car = root.AddComponent<DrivableCar>();
            // Looked up while the sedan is being built, so CarController has to be registered by
            // then.
            car->VehicleControllerPrefab = Templates::Get("CarController");
            GameObject::Create("Status", &root.transform())->AddComponent<VehicleStatus>();
            GameObject* model = GameObject::Create("SimpleModel", &root.transform());
            car->SimpleModel = model;
            // A whole car: two steered wheels in front, two behind.
            auto* steering = root.AddComponent<SteeringWheels>();
            for (engine::Vec3 at : {engine::Vec3(-0.8f, 0, 1.3f), engine::Vec3(0.8f, 0, 1.3f),
                                    engine::Vec3(-0.8f, 0, -1.3f), engine::Vec3(0.8f, 0, -1.3f)}) {
                GameObject* w = GameObject::Create("Wheel", &root.transform());
                w->transform().SetLocalPosition(at);
                auto* wheel = w->AddComponent<engine::WheelCollider>();
                // Front is positive z: the two wheels at 1.3 go to the steering, first the one at
                // x -0.8, then the one at 0.8.
                if (at.z > 0) steering->Wheels.emplace_back(wheel);
            }
        });
        pool = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        auto events = std::make_unique<VehicleEvents>();
        // The handlers do not check this pointer, so it is set before the manager owns them; the
        // log is a fixture member and is still there when TearDown empties the world.
        events->log = &log;
        GameObject::Create("Hub")->AddComponent<GameEventManager>()->Event = std::move(events);
        // A frame of no length takes the new objects through the loop once while time stands
        // still.
        World::Get().Frame(0);
    }
    void TearDown() override { World::Reset(); }
    DrivableCar* TakeCar(engine::Vec3 pos = engine::Vec3(0.f)) {
        return pool->GetFromPool<DrivableCar>(Templates::Get("Sedan"), pos);
    }

    PoolManager* pool = nullptr;
    std::vector<std::string> log;
};

TEST_F(DrivableVehicleTest, KindsAnswerTheirTypeAndAnimations) {
    struct Case {
        std::unique_ptr<DrivableVehicle> kind;
        VehicleType type;
        bool enter, exit, controls;
    };
    // The vehicles are made without a game object, so their type and animation answers must not
    // depend on one.
    Case cases[5] = {
        {std::make_unique<DrivableCar>(), VehicleType::Car, true, true, false},
        {std::make_unique<DrivableMotorcycle>(), VehicleType::Motorbike, true, true, false},
        {std::make_unique<DrivableBike>(), VehicleType::Bicycle, false, false, true},
        {std::make_unique<DrivableHelicopter>(), VehicleType::Copter, true, true, false},
        {std::make_unique<DrivableTank>(), VehicleType::Tank, false, false, false},
    };
    // Taken by reference: a Case owns its vehicle through a unique_ptr and cannot be copied.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(c.kind->GetVehicleType(), c.type);
        EXPECT_EQ(c.kind->HasEnterAnimation(), c.enter);
        EXPECT_EQ(c.kind->HasExitAnimation(), c.exit);
        EXPECT_EQ(c.kind->IsControlsPlayerAnimations(), c.controls);
    }
}

TEST_F(DrivableVehicleTest, EnteringNeedsASlowVehicleAndTheSideFollowsTheRightAxis) {
    DrivableCar* car = TakeCar();
    // The limit itself is shut out: 19.9 still lets someone in, 20 does not. The velocity points
    // along x, across the car, so it is not just the forward speed that counts.
    const std::pair<float, bool> speeds[] = {{0.f, true}, {19.9f, true}, {20.f, false}, {35.f, false}};
    for (auto [speed, able] : speeds) {
        car->MainRigidbody()->SetVelocity({speed, 0, 0});
        EXPECT_EQ(car->IsAbleToEnter(), able) << speed;
    }
    EXPECT_TRUE(car->PointOnTheLeft({3, 0, 0}));  // the side of the right axis
    EXPECT_FALSE(car->PointOnTheLeft({-3, 0, 1}));
    EXPECT_FALSE(car->PointOnTheLeft({0, 0, 5}));  // equally far: false
}

TEST_F(DrivableVehicleTest, DriveBorrowsAControllerAndGetOutGivesItBack) {
    DrivableCar* car = TakeCar();
    auto* driver = GameObject::Create("Player")->AddComponent<Game::Character::HitEntity>();
    // Drive hands this faction to the car's status and GetOut sets it back to NoneFaction, so an
    // empty car no longer counts as the player's.
    driver->Faction = Game::Factions::Faction::Player;
    car->Drive(driver);
    // Kept for after GetOut: the car's own pointer is null by then, and the pool still has to be
    // asked about this controller.
    VehicleController* controller = car->controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Vehicle.Get(), car);
    EXPECT_TRUE(controller->transform().IsChildOf(car->transform()));
    EXPECT_FALSE(car->SimpleModel->ActiveSelf());
    EXPECT_EQ(car->GetVehicleStatus()->Faction, Game::Factions::Faction::Player);
    // Borrowing again would show as a different controller or a second "in" below.
    car->Drive(driver);  // already driven: nothing
    EXPECT_EQ(car->controller(), controller);
    EXPECT_EQ(log, (std::vector<std::string>{"in"}));

    car->GetOut();
    EXPECT_EQ(car->controller(), nullptr);
    EXPECT_FALSE(pool->IsInUse(&controller->gameObject()));
    EXPECT_TRUE(car->SimpleModel->ActiveSelf());
    EXPECT_EQ(car->GetVehicleStatus()->Faction, Game::Factions::Faction::NoneFaction);
    EXPECT_EQ(log, (std::vector<std::string>{"in", "out"}));
}

TEST_F(DrivableVehicleTest, VehicleWithoutAControllerTemplateIsAContentError) {
    auto* go = GameObject::Create("Broken");
    // Switched off before the component goes on, so that it is the Init call inside the try that
    // meets the missing template.
    go->SetActive(false);
    auto* car = go->AddComponent<DrivableCar>();
    try {
        car->Init();
        // Without this line an Init that throws nothing would let the test pass.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // The message opens with the name of the object, here Broken.
        EXPECT_STREQ(e.what(), "Broken DrivableVehicle is missing VehicleControllerPrefab");
    }
}

TEST_F(DrivableVehicleTest, MetroReturnsPooledVehiclesInItsBoxAndLeavesTheRest) {
    auto* station = GameObject::Create("Station")->AddComponent<Game::GlobalComponent::Metro>();
    // The station stands at the origin, so a car at 2 lies well inside the box and one at 40 well
    // outside. The crate is never moved and lies in the middle of it: a body in the box is not
    // enough to be cleared.
    station->DeathBoxSize = {10, 4, 10};
    DrivableCar* inside = TakeCar({2, 0, 2});
    DrivableCar* outside = TakeCar({40, 0, 0});
    GameObject* crate = GameObject::Create("Crate");
    crate->AddComponent<engine::BoxCollider>(engine::Vec3(1));
    crate->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    World::Get().Frame(0.02);
    station->RemoveObstructive();
    EXPECT_FALSE(pool->IsInUse(&inside->gameObject()));
    EXPECT_TRUE(pool->IsInUse(&outside->gameObject()));
    EXPECT_TRUE(crate->ActiveSelf());  // not a vehicle
}

}  // namespace

#include "engine/scene/Time.h"
#include "vehicles/TrafficManager.h"

namespace {

// Instance throws while the scene has no manager and returns the added one afterwards, so the
// order of the two halves matters. SetUp's world reset makes the first half hold whatever ran
// before.
TEST_F(DrivableVehicleTest, TrafficIsReachedOnlyWhereTheSceneHasIt) {
    try {
        Game::Traffic::TrafficManager::Instance();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "TrafficManager is not initialized");
    }
    auto* traffic = GameObject::Create("TrafficManager")->AddComponent<Game::Traffic::TrafficManager>();
    ASSERT_EQ(Game::Traffic::TrafficManager::Instance(), traffic);
    // Ten frames move the clock on by 0.2 s; at time 0 a reset could not be told from a field that
    // still holds 0.
    for (int i = 0; i < 10; ++i) World::Get().Frame(0.02);
    traffic->ResetTransformersSpawnTime();
    EXPECT_DOUBLE_EQ(traffic->lastTransformerSpawnTime, engine::Time::Now());
    EXPECT_GT(traffic->lastTransformerSpawnTime, 0.0);
}

}  // namespace
