// The hero's abilities against vehicles: no getting in while a kick is under way or off the
// ground, a ride-on prop dropped before getting in, and a motorcycle's rider thrown off by the
// rope's pull or the kick.
#include "content/hero/HeroRagdoll.h"
#include "content/traffic/TrafficTemplates.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/PoolManager.h"
#include "core/PseudoDynamicObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/Templates.h"
#include "player/CharacterPropsController.h"
#include "player/PlayerInteractionsManager.h"
#include "player/PropPickUpDummy.h"
#include "player/SuperKick.h"
#include "tests/player/climb/ClimbFixture.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/DrivableMotorcycle.h"
#include "vehicles/DummyDriver.h"

namespace climbtest {
namespace {

using Game::Character::PlayerInteractionsManager;
using Game::Vehicle::DrivableCar;

// Plays the hero's kick, rope and ride-on board against pooled vehicles and checks who ends up on,
// off or on the way to one. Setup registers the templates, creates the pool and the interactions
// manager, and only then spawns the hero, since the helpers draw from that pool. One helper parks
// a car beside him, the other a motorcycle with a rider in front. The get-in tests ask for entry
// through the manager and read its MovePlayerToVehicle flag, because the request itself returns
// nothing they use.
class KickVehicle : public ClimbFixture {
protected:
    void SetUp() override {
        ClimbFixture::SetUp();
        engine::NavMesh::InstallStub();
        // Registration happens once per process although setup also runs again inside the rider
        // test's loop.
        static const bool registered = [] {
            content::hero::RegisterHeroRagdoll();
            content::vehicles::RegisterVehicleTemplates();
            content::traffic::RegisterTrafficTemplates();
            return true;
        }();
        (void)registered;
        engine::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        access = engine::GameObject::Create("Access")->AddComponent<PlayerInteractionsManager>();
        Spawn();
        kick = hero->GetComponentInChildren<SuperKick>();
        ASSERT_NE(kick, nullptr);
    }
    DrivableCar* CarBeside() {
        auto* car = PoolManager::Instance()->GetFromPool<DrivableCar>(
            engine::Templates::Get(content::vehicles::CarTemplateName("Pregunta")), Vec3(-4.f, 0.f, 0.f));
        // Half a second for the car to settle and for the manager to notice it and offer the way
        // in.
        Frames(30);
        return car;
    }
    // A parked motorcycle `ahead` metres in front with a traffic rider seated on it.
    Game::Vehicle::DummyDriver* RiddenBike(float ahead) {
        // The quarter turn puts the bike broadside to the hero, across his line of sight.
        auto* bike = PoolManager::Instance()->GetFromPool<Game::Vehicle::DrivableMotorcycle>(
            engine::Templates::Get(content::vehicles::TwoWheelerTemplateName("ShadowFighter")), Vec3(0.f, 0.f, ahead),
            engine::math::Euler(0.f, 90.f, 0.f));
        auto* rider = PoolManager::Instance()->GetFromPool<Game::Vehicle::DummyDriver>(
            engine::Templates::Get(content::traffic::kDummyDriverTemplate), bike->transform().Position());
        rider->transform().SetParent(&bike->transform());
        // The rider is seated on the bike first and the constraints are set afterwards. They are
        // what the rider test later expects to find released.
        rider->InitDriver(bike);
        bike->ConstraintsSetup(true);
        Frames(20);
        return rider;
    }
    PlayerInteractionsManager* access = nullptr;
    SuperKick* kick = nullptr;
};

// The rope's pull and the kick both throw the rider off and free the bike to fall over.
TEST_F(KickVehicle, ARiderComesOffAMotorcyclePulledOrKicked) {
    // Both ways must end the same, so they share the checks after the branch.
    for (bool rope : {true, false}) {
        SCOPED_TRACE(rope ? "rope" : "kick");
        TearDown();
        SetUp();
        // The rope catches from 10 away, while the kick needs its target close, at 1.6.
        Game::Vehicle::DummyDriver* rider = RiddenBike(rope ? 10.f : 1.6f);
        ASSERT_TRUE(rider->DriverOnVehicle());
        // Fetched while the rider is still seated, since the bike is checked after he has come off
        // it.
        Game::Vehicle::DrivableVehicle* bike = rider->Vehicle();
        ASSERT_NE(bike, nullptr);
        if (rope) {
            auto* camGo = engine::GameObject::Create("Camera");
            // The tag makes this the main camera, which gives the rope its aim. It sits behind and
            // above the hero and looks slightly above the bike's origin.
            camGo->SetTag("MainCamera");
            camGo->AddComponent<engine::Camera>();
            camGo->transform().SetPosition(Position() + Vec3{0, 1.6f, -2.5f});
            camGo->transform().LookAt(bike->transform().Position() + Vec3{0, 0.6f, 0});
            Player::Inputs in;
            in.shootRope = true;
            hero->SetInputs(in);
            Frames(3);
            // The press is released after three steps, so the wait below does not hold the rope
            // button down.
            hero->SetInputs(Player::Inputs{});
            // DragStarting tells that the shot caught something to pull, not a wall to fly to.
            ASSERT_EQ(c->RopeState(), AnimationController::RopeShootState::DragStarting);
        } else {
            ASSERT_TRUE(kick->TryKick());
        }
        // Three quarters of a second, past the kick's blow at half a second.
        Frames(45);
        EXPECT_FALSE(rider->DriverOnVehicle());
        // With no constraint left, nothing holds the bike upright.
        EXPECT_EQ(bike->MainRigidbody()->Constraints(), engine::RigidbodyConstraints::None);
    }
}

TEST_F(KickVehicle, NoGettingInDuringAKickOrOffTheGround) {
    DrivableCar* car = CarBeside();
    // Checked first, so that the refusals below cannot come from a missing offer or another car.
    ASSERT_TRUE(access->GetInOffered());
    ASSERT_EQ(access->LastDrivableVehicle.Get(), car);

    // The kick at a street prop in front: refused until the blow has landed.
    auto* prop = engine::GameObject::Create("Bin");
    prop->SetLayer(engine::PhysicsLayer::SmallDynamic);
    prop->transform().SetPosition({0, 0.6f, 1.5f});
    prop->AddComponent<engine::BoxCollider>(Vec3{0.8f, 1.2f, 0.8f});
    prop->AddComponent<PseudoDynamicObject>();
    Frames(10);
    ASSERT_TRUE(kick->TryKick());
    // Two steps in, the blow is still to come.
    Frames(2);
    access->GetIntoVehicle();
    EXPECT_FALSE(access->MovePlayerToVehicle) << "during the kick";
    Frames(40);
    // The flag is static and therefore shared by all kicks; left set, it would reach into later
    // tests as well.
    ASSERT_FALSE(SuperKick::isInKickState);

    // A jump: refused in the air.
    Frames(60);  // the kick's clip ends
    // Holds the jump one step at a time, for at most 30 steps, and stops as soon as the hero has
    // left the ground.
    for (int i = 0; i < 30 && c->OnGround(); ++i) {
        Hold(0.f, true);
        Frames(1);
    }
    // Let go in the air, or he would jump again on landing.
    Hold(0.f);
    ASSERT_FALSE(c->OnGround());
    access->GetIntoVehicle();
    EXPECT_FALSE(access->MovePlayerToVehicle) << "in the air";

    // Back on the ground, the walk to the door starts.
    for (int i = 0; i < 200 && !c->OnGround(); ++i) Frames(1);
    Frames(10);
    ASSERT_TRUE(access->GetInOffered());
    access->GetIntoVehicle();
    EXPECT_TRUE(access->MovePlayerToVehicle);
}

TEST_F(KickVehicle, GettingInFromASkateboardDropsItFirst) {
    auto* board = engine::GameObject::Create("Board");
    board->SetLayer(engine::PhysicsLayer::IgnoreRaycast);
    board->transform().SetPosition(Position());
    // The centre at 0.6 with a height of 1.2 makes the trigger reach from the ground up, around
    // the hero's body.
    board->AddComponent<engine::BoxCollider>(Vec3{1.2f, 1.2f, 1.4f}, Vec3{0, 0.6f, 0})->SetIsTrigger(true);
    board->AddComponent<PropPickUpDummy>()->type = Game::Enemy::HumanoidBehaiviour::SkateBoard;
    // The trigger needs a few steps to offer the board before it can be mounted.
    Frames(3);
    CharacterPropsController* props = CharacterPropsController::instance;
    ASSERT_NE(props, nullptr);
    props->PropHandles(true);
    // Just over the two seconds that mounting takes.
    Frames(125);
    ASSERT_TRUE(props->isSkating);
    CarBeside();
    ASSERT_TRUE(access->GetInOffered());
    access->GetIntoVehicle();
    // No step is run after the request, so the board must be dropped within that very call.
    EXPECT_FALSE(props->isSkating);
    EXPECT_TRUE(board->ActiveSelf()) << "the board lies in the street again";
    EXPECT_TRUE(access->MovePlayerToVehicle);
}

}  // namespace
}  // namespace climbtest
