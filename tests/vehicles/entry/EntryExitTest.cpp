// The hero's side of getting into and out of a car on the game's own templates: the offer (from
// what the hero's proximity sensor meets), the approach to the door and the seat, a normal exit
// beside the door, a forced one past a wall, the jump out of a fast car and the instant hand-over
// of a tank.
#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/FactionsManager.h"
#include "combat/SmartHumanoidController.h"
#include "content/combat/CombatTemplates.h"
#include "content/hero/HeroPlacement.h"
#include "content/people/FactionTables.h"
#include "content/people/PeopleContent.h"
#include "content/traffic/TrafficTemplates.h"
#include "vehicles/DummyDriver.h"
#include "content/hero/HeroRagdoll.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/PoolManager.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Renderer.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"
#include "tests/engine/prefs/PrefsFixture.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/DrivableTank.h"
#include "vehicles/VehicleController.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace Game::Vehicle;
using Game::Character::PlayerInteractionsManager;
using engine::GameObject;
using engine::Vec3;

namespace {

// Plays the hero through entries and exits by pressing the action button and stepping the world in
// 0.02 s frames. SetUp puts a pooled car at the origin and the hero four metres to its left, with
// PlayerInteractionsManager between them: it offers the car, takes the press and tells whether the
// hero is inside. The tests then move the hero, seat him with GetIn, or bring in a tank or a
// seated driver, and read hero, car and manager after a set time. Those times matter, as the seat,
// the buttons and the animations hold changes back for a while.
class EntryExitTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
        engine::Input::Reset();
        engine::RegisterPhysicsLayers();
        engine::NavMesh::InstallStub();
        content::hero::RegisterHeroRagdoll();
        // The templates and the pool have to be there before GetFromPool below can supply the car.
        content::vehicles::RegisterVehicleTemplates();
        GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        access = GameObject::Create("Access")->AddComponent<PlayerInteractionsManager>();
        getInButton = GameObject::Create("GetInButton");
        // Starts hidden, so finding it active later shows that the manager switched it on for an
        // offer.
        getInButton->SetActive(false);
        access->GetInVehicleButton = getInButton;
        auto* ground = GameObject::Create("Ground");
        ground->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
        ground->transform().SetPosition(Vec3(0.f, -0.5f, 0.f));
        ground->AddComponent<engine::BoxCollider>(Vec3(600.f, 1.f, 600.f));
        car = PoolManager::Instance()->GetFromPool<DrivableCar>(
            engine::Templates::Get(content::vehicles::CarTemplateName("Pregunta")), Vec3(0.f));
        hero = content::hero::BuildHero(Vec3(-4.f, 0.05f, 0.f), 90.f)->GetComponent<Game::Character::Player>();
        // Gives the car and the hero time to settle and the sensor time to meet the car, so that
        // tests begin with the offer standing.
        Run(1.0);
    }
    void TearDown() override {
        // Input is kept outside the world: a test that leaves the Vertical axis at 1 would
        // otherwise have the next car driving off.
        engine::Input::Reset();
        engine::World::Reset();
        PrefsFixture::TearDown();
    }
    static void Run(double seconds) {
        for (int i = 0; i < int(seconds / 0.02 + 0.5); ++i) engine::World::Get().Frame(0.02);
    }
    // One press of the get-in and get-out button.
    static void Press() {
        // One frame down and one frame up: without the release, a second Press would not be a new
        // press. A check right after Press therefore comes two frames, or 0.04 s, later.
        engine::Input::SetButton(PlayerInteractionsManager::kActionButton, true);
        engine::World::Get().Frame(0.02);
        engine::Input::SetButton(PlayerInteractionsManager::kActionButton, false);
        engine::World::Get().Frame(0.02);
    }
    void GetIn() {
        // A failed ASSERT in here ends GetIn only; the test that called it goes on.
        ASSERT_TRUE(access->GetInOffered());
        ASSERT_EQ(access->LastDrivableVehicle.Get(), car);
        Press();
        // Covers the walk to the door and getting into the seat.
        Run(3.0);
        ASSERT_TRUE(access->inVehicle());
    }
    Vec3 Flat(const Vec3& v) const { return Vec3(v.x, 0.f, v.z); }
    bool HeroShown() const {
        // A single renderer switched off is enough for the hero to count as hidden.
        for (auto* r : hero->gameObject().GetComponentsInChildren<engine::Renderer>(true))
            if (!r->Enabled()) return false;
        return true;
    }
    bool HeroPlays(const char* state) const {
        auto* a = hero->gameObject().GetComponentInChildren<engine::Animator>();
        // A hero without an animator plays nothing, so the answer is false and the pointer is not
        // followed.
        return a && a->GetCurrentAnimatorStateInfo(0).IsName(state);
    }

    PlayerInteractionsManager* access = nullptr;
    DrivableCar* car = nullptr;
    Game::Character::Player* hero = nullptr;
    GameObject* getInButton = nullptr;
};

TEST_F(EntryExitTest, TheNearCarIsOfferedAndTheHeroSitsInItAndDrives) {
    GetIn();
    EXPECT_EQ(access->CurrentVehicle(), car);
    EXPECT_NE(car->controller(), nullptr);
    EXPECT_TRUE(hero->transform().IsChildOf(car->transform()));
    EXPECT_FALSE(hero->Enabled());  // the body's own step rests while seated
    // Seen at the wheel: a sitting pose, a still body that collides with nothing.
    EXPECT_TRUE(HeroShown());
    EXPECT_TRUE(HeroPlays("Drive"));
    EXPECT_TRUE(hero->gameObject().GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_FALSE(hero->gameObject().GetComponent<engine::CapsuleCollider>()->Enabled());
    // The axis stays at full until it is set again or the input is reset.
    engine::Input::SetAxis("Vertical", 1.f);
    Run(2.0);
    EXPECT_GT(car->Speed(), 10.f);
    // The hero rides along.
    EXPECT_LT(glm::length(Flat(hero->transform().Position() - car->transform().Position())), 2.f);
}

TEST_F(EntryExitTest, TheOfferComesFromWhatTheProximitySensorMeetsAndLapsesSixMetresAway) {
    ASSERT_TRUE(access->GetInOffered());
    // Moves the transform and the body together and stops the body; a body left behind or still
    // moving could carry the hero off the spot under test.
    auto placeHero = [&](float x) {
        hero->transform().SetPosition(Vec3(x, 0.05f, 0.f));
        hero->GetComponent<engine::Rigidbody>()->SetPosition(Vec3(x, 0.05f, 0.f));
        hero->GetComponent<engine::Rigidbody>()->SetVelocity(Vec3(0.f));
    };
    struct Step {
        float x;
        bool offered;
        const char* what;
    };
    // The order is part of the test: -5.5 comes twice with opposite results, because the offer
    // depends on whether the sensor has met the car since the last lapse.
    const Step steps[] = {
        {-7.f, false, "six metres off the car the offer lapses"},
        {-5.5f, false, "within six metres but out of the sensor's reach: never met, not offered"},
        {-4.f, true, "a few steps from the door the sensor meets the car"},
        {-5.5f, true, "once met, it stays offered until six metres off"},
    };
    for (const Step& step : steps) {
        placeHero(step.x);
        Run(0.3);
        EXPECT_EQ(access->GetInOffered(), step.offered) << step.what;
        // The list has to empty with the offer: a car that lapsed is dropped, not merely left
        // unoffered.
        EXPECT_EQ(access->NearestVehicles().size(), step.offered ? 1u : 0u) << step.what;
    }
}

TEST_F(EntryExitTest, GettingOutSlowlyStandsTheHeroBesideTheDoorAndAWallSendsItOverTheOtherSide) {
    EXPECT_TRUE(getInButton->ActiveSelf()) << "the offer shows the HUD's get-in button";
    GetIn();
    Run(4.0);  // past the seat freeze
    EXPECT_FALSE(getInButton->ActiveSelf()) << "hidden once seated, after the buttons' wait";
    Press();
    Run(0.5);
    EXPECT_FALSE(access->inVehicle());
    EXPECT_FALSE(getInButton->ActiveSelf()) << "after getting out the buttons wait before changing";
    EXPECT_FALSE(hero->transform().IsChildOf(car->transform()));
    EXPECT_TRUE(hero->Enabled());
    EXPECT_TRUE(HeroPlays("GetOutCar"));  // rising out of the seat
    EXPECT_EQ(car->CurrentDriver.Get(), nullptr);
    // On the left, the driver's side.
    EXPECT_LT(glm::dot(hero->transform().Position() - car->transform().Position(), car->transform().Right()), -0.8f);

    // Outlasts the buttons' wait with the hero still beside the car, so both the offer and the
    // button come back.
    Run(5.5);
    ASSERT_TRUE(access->GetInOffered());
    EXPECT_TRUE(getInButton->ActiveSelf());
    GetIn();
    // Put up only once the hero is seated, as it would bar the way to the left door.
    auto* wall = GameObject::Create("Wall");
    wall->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
    // Measured from the car, which need not stand at the origin any more: 1.6 m to its left, and
    // long enough at 6 m to run along that side.
    wall->transform().SetPosition(car->transform().Position() - car->transform().Right() * 1.6f + Vec3(0.f, 1.f, 0.f));
    wall->AddComponent<engine::BoxCollider>(Vec3(0.3f, 2.f, 6.f));
    Run(4.0);
    Press();
    Run(0.5);
    EXPECT_FALSE(access->inVehicle());
    EXPECT_GT(glm::dot(hero->transform().Position() - car->transform().Position(), car->transform().Right()), 0.8f);
    // The half second above shows which side the hero came out on; this one lets the exit finish,
    // so that he is back in his ordinary standing state.
    Run(1.0);
    EXPECT_TRUE(HeroPlays("Grounded"));
}

TEST_F(EntryExitTest, GettingOutOfAFastCarIsAJumpEndingAsARagdoll) {
    GetIn();
    Run(4.0);
    engine::Input::SetAxis("Vertical", 1.f);
    // Stops at a speed of 16 or after 500 frames, which is 10 s. If the car never gets fast enough
    // for a jump, the ASSERT below reports that instead of a wrong kind of exit.
    for (int i = 0; i < 500 && glm::length(car->MainRigidbody()->Velocity()) < 16.f; ++i) Run(0.02);
    ASSERT_GE(glm::length(car->MainRigidbody()->Velocity()), PlayerInteractionsManager::DropFromSpeedCar);
    Press();
    EXPECT_FALSE(access->inVehicle());
    EXPECT_EQ(hero->CurrentRagdoll(), nullptr);  // still jumping
    // The ragdoll takes over after the jump has played, not at the press.
    Run(1.3);
    EXPECT_NE(hero->CurrentRagdoll(), nullptr);
    EXPECT_FALSE(hero->transform().IsChildOf(car->transform()));
}

TEST_F(EntryExitTest, AParkedCarThatFellAsleepIsOfferedAndEntered) {
    // The hero comes up to a car that has stood long enough to sleep: the sensor must still meet it.
    auto placeHero = [&](float x) {
        hero->transform().SetPosition(Vec3(x, 0.05f, 0.f));
        hero->GetComponent<engine::Rigidbody>()->SetPosition(Vec3(x, 0.05f, 0.f));
        hero->GetComponent<engine::Rigidbody>()->SetVelocity(Vec3(0.f));
    };
    // Far enough for the offer to lapse and for the hero not to disturb the car while it falls
    // asleep.
    placeHero(-30.f);
    Run(0.5);
    ASSERT_FALSE(access->GetInOffered());
    // Looks every 0.2 s and gives up after 50 rounds, or 10 s, so the test does not depend on how
    // long a car takes to fall asleep.
    for (int i = 0; i < 50 && !car->MainRigidbody()->IsSleeping(); ++i) Run(0.2);
    ASSERT_TRUE(car->MainRigidbody()->IsSleeping());
    placeHero(-4.f);
    Run(0.5);
    // Being offered must not wake the body. This has to be checked before GetIn, after which the
    // car is in use.
    EXPECT_TRUE(car->MainRigidbody()->IsSleeping()) << "only looked at";
    GetIn();
    EXPECT_EQ(access->CurrentVehicle(), car);
}

TEST_F(EntryExitTest, ATankTakesTheHeroAtOnce) {
    // Thirty metres from the first car, so that moving the hero over leaves the tank as the one
    // vehicle near him.
    auto* tank = PoolManager::Instance()->GetFromPool<DrivableTank>(engine::Templates::Get(content::vehicles::kTank),
                                                                   Vec3(30.f, 0.f, 0.f));
    hero->transform().SetPosition(Vec3(27.f, 0.05f, 1.f));
    Run(0.5);
    ASSERT_EQ(access->LastDrivableVehicle.Get(), tank);
    Press();
    // Two frames after the press the tank is already taken. The second Press leaves it as quickly,
    // with no seat freeze to wait out first.
    EXPECT_TRUE(access->inVehicle());  // no walk to a door
    EXPECT_NE(tank->controller(), nullptr);
    EXPECT_FALSE(HeroShown());  // closed in under the hatch
    Press();
    EXPECT_FALSE(access->inVehicle());
}

// Taken from its driver, a car's seated driver is pulled out: seen at the forced exit playing the
// pull-out, standing still until it has played, then free and turning on the hero; a crime.
TEST_F(EntryExitTest, TakingACarFromItsDriverPullsHimOutAndBooksACrime) {
    // Registered in this test only, and before the pool is asked for the dummy driver.
    content::combat::RegisterCombatTemplates();
    content::people::RegisterPeopleTemplates();
    content::traffic::RegisterTrafficTemplates();
    auto* go = GameObject::Create("FactionsManager");
    // Kept off while the relation table goes in, so that the manager has it when it starts.
    go->SetActive(false);
    auto* factions = go->AddComponent<Game::Factions::FactionsManager>();
    factions->m_RelationManager = content::GameRelations();
    go->SetActive(true);
    auto* dummy = PoolManager::Instance()->GetFromPool<DummyDriver>(
        engine::Templates::Get(content::traffic::kDummyDriverTemplate), car->transform().Position());
    // Seated under the car first, so InitDriver runs on a dummy that is already in its place.
    dummy->transform().SetParent(&car->transform());
    dummy->InitDriver(car);
    ASSERT_TRUE(dummy->HaveDriver());
    // Read before the press, so that the crime can be measured as a change whatever the table
    // starts with.
    const float before = factions->GetPlayerRelationsValue(Game::Factions::Faction::Police);

    ASSERT_TRUE(access->GetInOffered());
    Press();
    // Allows up to 400 frames, or 8 s, and stops in the frame the driver leaves the dummy, so the
    // checks below fall early in the pull-out.
    for (int i = 0; i < 400 && dummy->DriverOnVehicle(); ++i) Run(0.02);
    ASSERT_FALSE(dummy->DriverOnVehicle());
    Game::Enemy::BaseNPC* driver = nullptr;
    // Keeps the last one found; the test relies on the pulled-out driver being the only BaseNPC in
    // the world.
    for (auto* npc : engine::World::Get().FindObjectsOfType<Game::Enemy::BaseNPC>()) driver = npc;
    ASSERT_NE(driver, nullptr);
    Run(0.3);
    auto* animator = driver->gameObject().GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("ForceGetOut"));
    const auto& exits = car->VehiclePoints.EnterFromPositions;
    ASSERT_GT(exits.size(), 2u);
    // Point 2 is where a driver is pulled out to. Height is left out, so only the place on the
    // ground counts.
    EXPECT_LT(glm::length(Flat(driver->transform().Position() - exits[2]->transform().Position())), 0.3f);
    // While the pull-out plays he still belongs to the car and would move along with it.
    EXPECT_TRUE(driver->transform().IsChildOf(car->transform()));

    // 0.3 s have already gone by, so a full animation length more runs past its end.
    Run(dummy->forceGetOutAnimationLength);
    EXPECT_FALSE(driver->transform().IsChildOf(car->transform()));
    // The cast gives null if another kind of controller has the driver by now, and the ASSERT
    // stops the test before it is used.
    auto* smart = dynamic_cast<Game::Enemy::SmartHumanoidController*>(driver->CurrentController());
    ASSERT_NE(smart, nullptr);
    ASSERT_FALSE(smart->PersonalTargets().empty());
    EXPECT_EQ(smart->PersonalTargets().front().Get(), access->PlayerEntity());
    // Taking the car costs one point of the police's relations with the player.
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Game::Factions::Faction::Police), before - 1.f);
    EXPECT_TRUE(access->inVehicle());
    // The hero's own driver status has taken the dummy's place as the car's driver.
    EXPECT_EQ(car->CurrentDriver.Get(), hero->InitiatedDriverStatus.Get());
}

}  // namespace
