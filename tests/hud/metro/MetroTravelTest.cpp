// Metro travel on real physics with the hero: the wanted relief of getting in, choosing and riding
// on the metro map, the get-in button going away, and the way out cleared of vehicles.
#include "combat/FactionsManager.h"
#include "content/hero/HeroPlacement.h"
#include "engine/anim/Animator.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "hud/AnimatePanel.h"
#include "hud/CutsceneManager.h"
#include "hud/CutscenePanel.h"
#include "hud/MenuPanelManager.h"
#include "hud/Metro.h"
#include "hud/MetroManager.h"
#include "hud/MetroMarkForMiniMap.h"
#include "hud/MetroPanel.h"
#include "hud/MiniMap.h"
#include "hud/UIGame.h"
#include "player/CutscenePlayerMoveToPoint.h"
#include "player/Player.h"
#include "player/PlayerDieManager.h"
#include "player/PlayerInteractionsManager.h"
#include "tests/engine/prefs/PrefsFixture.h"
#include "vehicles/DrivableCar.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vec3;
using engine::World;
using namespace Game::GlobalComponent;
using Game::Character::Player;
using Game::MiniMap::MetroMarkForMiniMap;

namespace {

// Builds a small world in code (ground, HUD panels, a map with its camera, the hero) and sends the
// hero through stations made by Station(). A trip runs from GetInMetro through the enter cutscene
// to the map panel, where taps set TerminusMetro and then start the ride, and ends when the exit
// cutscene clears InMetro. Panels, map and stations meet in MetroManager, so it is created before
// BuildHud gives it the panel. Cutscenes take time, so the tests step frames with Frames or Until
// and read the state in between.
class MetroTravel : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        // Before the ground below is given its layer.
        engine::RegisterPhysicsLayers();
        engine::NavMesh::InstallStub();
        auto* ground = GameObject::Create("Ground");
        ground->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
        ground->transform().SetPosition({0, -0.5f, 0});
        // One metre thick and centred at -0.5, so its top lies at height 0, where the stations
        // stand.
        ground->AddComponent<engine::BoxCollider>(Vec3{200, 1, 200});
        factions = GameObject::Create("Factions")->AddComponent<Game::Factions::FactionsManager>();
        metros = GameObject::Create("MetroManager")->AddComponent<MetroManager>();
        pim = GameObject::Create("PlayerInteractionsManager")->AddComponent<Game::Character::PlayerInteractionsManager>();
        GameObject::Create("PlayerDieManager")->AddComponent<Game::Character::PlayerDieManager>();
        button = GameObject::Create("GetInMetroButton");
        button->SetActive(false);
        pim->GetInMetroButton = button;
        BuildHud();
        BuildMap();
        // Built last, when the managers, HUD and map are there. It starts 5 cm above the ground,
        // and the frames that follow let it settle.
        hero = content::hero::BuildHero({0, 0.05f, 0}, 0)->GetComponent<Player>();
        Frames(3);
    }
    void TearDown() override {
        World::Reset();
        // The open map sets the time scale to 0, and a test that fails midway would leave it so
        // for the next one.
        engine::Time::SetTimeScale(1.0);
        PrefsFixture::TearDown();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Frame(1.0 / 60.0);
    }
    static engine::Animator* PanelObject(const char* name) {
        auto* go = GameObject::Create(name);
        // Made inactive before the Animator is added, so a panel starts closed until the menu
        // manager opens it.
        go->SetActive(false);
        return go->AddComponent<engine::Animator>();
    }
    void BuildHud() {
        GameObject::Create("UI")->AddComponent<Game::UI::UIGame>();
        auto* menu = GameObject::Create("Panels")->AddComponent<MenuPanelManager>();
        game = PanelObject("Game");
        // The panel open at the start, and the one that has to be back after a ride.
        menu->OpenPanel(game);
        auto* cutscene = GameObject::Create("Cutscenes")->AddComponent<CutscenePanel>();
        cutscene->CutsceneAnimator = PanelObject("CutscenePanel");
        cutscene->mainAnimator = game;
        cutscene->MenuManager = menu;
        engine::Animator* mapPanel = PanelObject("MetroPanel");
        panel = mapPanel->gameObject().AddComponent<MetroPanel>();
        panel->MetroPaneleAnimator = mapPanel;
        panel->MenuManager = menu;
        panel->MainPanel = game;
        metros->Panel = panel;
    }
    void BuildMap() {
        GameObject* world = GameObject::Create("MapWorld");
        // Kept inactive while the map is added and filled in, and switched on last, so that the
        // map does not start with its camera and sizes unset.
        world->SetActive(false);
        auto* camGo = GameObject::Create("MapCamera");
        // Looks straight down from -400 at the map's space at -600. The 200 m between them are
        // within the far plane of 400.
        camGo->transform().SetPositionAndRotation({0, -400, 0}, engine::math::Euler(90, 0, 0));
        mapCamera = camGo->AddComponent<engine::Camera>();
        mapCamera->farClipPlane = 400;
        mapCamera->targetTexture = std::make_shared<engine::RenderTexture>(64, 64);
        map = world->AddComponent<Game::MiniMap::MiniMap>();
        map->MiniMapCamera = mapCamera;
        map->WorldSpace = world;
        map->WorldSpacePosition = {0, -600, 0};
        map->WorldSpaceSize = {400, 400};
        world->SetActive(true);
    }
    // A station at `at`, facing +z, coming out at its origin; its cutscenes a fade each, with a
    // walk `walkOut` metres out when leaving.
    Metro* Station(const char* name, const Vec3& at, float walkOut = 0.f) {
        // The station is its own enter point, so a hero who comes out without a walk stands at the
        // station's origin.
        auto* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        auto* station = go->AddComponent<Metro>();
        station->EnterPoint = go;
        // Relative to the station, the box reaches from -3 to 3 in x, 0 to 3 in y and -1 to 7 in
        // z.
        station->DeathBoxCenter = {0, 1.5f, 3};
        station->DeathBoxSize = {6, 3, 8};
        // Makes a manager on a child object with a single scene that holds the given pieces.
        auto cutscene = [&](const char* what, std::vector<engine::Weak<Cutscene>> pieces) {
            auto* manager = GameObject::Create(what, &go->transform())->AddComponent<CutsceneManager>();
            manager->Scenes = {{what, std::move(pieces), 6.f, false}};
            return manager;
        };
        auto fade = [&] {
            auto* f = GameObject::Create("Fade", &go->transform())->AddComponent<AnimatePanel>();
            // Half a second is the least time a way in can take, which the ride test measures.
            f->TimeOut = 0.5f;
            return f;
        };
        station->MainEnterCutsceneManager = cutscene("Enter", {fade()});
        // The fade stands first and the walk, if there is one, is appended to it. With walkOut at
        // 0 the way out is the fade alone.
        std::vector<engine::Weak<Cutscene>> out{fade()};
        if (walkOut > 0.f) {
            auto* end = GameObject::Create("Out", &go->transform());
            // A local position, so the walk leads straight out of the station wherever it stands.
            end->transform().SetLocalPosition({0, 0, walkOut});
            auto* walk = GameObject::Create("Walk", &go->transform())
                             ->AddComponent<Game::Character::CutscenePlayerMoveToPoint>();
            walk->EndPosition = end;
            out.emplace_back(walk);
        }
        station->MainExitCutsceneManager = cutscene("Exit", std::move(out));
        auto* mark = GameObject::Create("Mark", &go->transform())->AddComponent<MetroMarkForMiniMap>();
        mark->MainMetro = station;
        return station;
    }
    // A tap on the metro map over a world point, as the map's touch area passes it on.
    void TapAt(const Vec3& p) {
        // The map takes the tap as an offset from its camera on the ground plane. With the camera
        // at x 0 and z 0, a station at (60, 0, 40) is tapped at (60, 0, 40); height is dropped.
        const Vec3 c = mapCamera->transform().Position();
        map->MarkOnClick({p.x - c.x, 0.f, p.z - c.z});
    }
    static engine::Color IconColor(Metro* s) {
        return s->Mark()->Icon()->GetComponent<engine::SpriteRenderer>()->color;
    }
    // Runs frames until `done` or `seconds` of frames.
    template <typename F>
    static bool Until(F done, double seconds) {
        // The condition is tested before each frame, so no frame runs if it already holds. The
        // limit counts frames, not game time: 3.0 gives at most 180, even while the time scale is
        // 0.
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) Frames(1);
        return done();
    }

    Game::Factions::FactionsManager* factions = nullptr;
    MetroManager* metros = nullptr;
    Game::Character::PlayerInteractionsManager* pim = nullptr;
    GameObject* button = nullptr;
    engine::Animator* game = nullptr;
    MetroPanel* panel = nullptr;
    engine::Camera* mapCamera = nullptr;
    Game::MiniMap::MiniMap* map = nullptr;
    Player* hero = nullptr;
};

TEST_F(MetroTravel, GettingInCalmsOneOrTwoStarsAndNeverMakesThePoliceHostile) {
    // -5 rises to -3 and then -1, -4 to -2 and then 0. -2 reaches 0 with the first raise and must
    // not get a second, which would make it 2.
    const struct {
        float standing, after;
    } cases[] = {
        {-5.f, -1.f},  // two stars: raised by 2, twice
        {-4.f, 0.f},
        {-7.f, -7.f},  // three stars stay
        {-1.f, -1.f},  // no star
        {-2.f, 0.f},   // one star ends at neutral, not friendly
        {3.f, 3.f},    // a friendly standing is left alone
    };
    const auto police = Game::Factions::Faction::Police;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standing);
        // The call adds to the standing, so the difference is passed to reach a given value: after
        // the first case leaves -1, the second needs -3 to start at -4.
        factions->ChangePlayerRelations(police, c.standing - factions->GetPlayerRelationsValue(police));
        // Makes sure the start value was really reached, or the result would say nothing about the
        // relief.
        ASSERT_FLOAT_EQ(factions->GetPlayerRelationsValue(police), c.standing);
        metros->RelieveWanted();
        EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(police), c.after);
    }
}

TEST_F(MetroTravel, ARideChoosesOnTheMapAndEndsOutsideAtTheDestination) {
    Metro* home = Station("Home", {0, 0, 0});
    Metro* near = Station("Near", {60, 0, 40});
    Metro* far = Station("Far", {-80, 0, 90});
    // Gives the stations time to enter themselves with the manager, which the count below relies
    // on.
    Frames(2);
    ASSERT_EQ(metros->Metros().size(), 3u);
    // Set by hand, because these stations have no trigger for the hero to stand in.
    metros->CurrentMetro = home;
    const double start = engine::Time::Now();
    metros->GetInMetro();
    EXPECT_TRUE(metros->InMetro);
    ASSERT_TRUE(Until([&] { return panel->gameObject().ActiveSelf(); }, 3.0)) << "the map opens after the cutscene";
    EXPECT_GE(engine::Time::Now() - start, 0.5) << "the fade took its time";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0) << "the game waits while the player chooses";
    EXPECT_TRUE(map->IsFullScreen);

    // The first tap on a station just marks it as the destination; the ride needs a second tap on
    // the same one.
    TapAt(near->transform().Position());  // selects
    EXPECT_EQ(metros->TerminusMetro.Get(), near);
    EXPECT_EQ(IconColor(near), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(IconColor(home).r, 1.f);
    EXPECT_EQ(IconColor(home).b, 0.016f) << "the current station: yellow and red";
    // Half a second of frames at time scale 0, so the blinking cannot depend on scaled game time.
    Frames(30);
    EXPECT_EQ(panel->Blinking(), near->Mark()) << "blinks while paused";
    EXPECT_GT(near->Mark()->BlinkScale, 1.f);

    TapAt(far->transform().Position());  // moves the selection
    EXPECT_EQ(metros->TerminusMetro.Get(), far);
    EXPECT_EQ(IconColor(near), engine::Color::White());
    // The scale is put back as frames run, not by the tap itself.
    Frames(2);
    EXPECT_EQ(near->Mark()->BlinkScale, 1.f) << "the one left gets its size back";

    TapAt(far->transform().Position());  // rides
    EXPECT_NE(engine::Time::TimeScale(), 0.0);
    EXPECT_FALSE(panel->gameObject().ActiveSelf());
    EXPECT_EQ(metros->CurrentMetro.Get(), far);
    EXPECT_EQ(metros->TerminusMetro.Get(), nullptr);
    // The current station has already changed, but the exit cutscene still has to play. InMetro,
    // not CurrentMetro, tells when the trip is finished.
    EXPECT_TRUE(metros->InMetro) << "until the way out is over";
    ASSERT_TRUE(Until([&] { return !metros->InMetro; }, 8.0));
    // Far was built without a walk, so the hero stays where the station puts him.
    EXPECT_LT(engine::math::Distance(hero->transform().Position(), far->transform().Position()), 0.3f);
    EXPECT_FALSE(map->IsFullScreen);
    EXPECT_TRUE(game->gameObject().ActiveSelf()) << "the HUD is back";
    // Three taps were made, but selecting a station does not count as a ride.
    EXPECT_EQ(MetroManager::Stats().rides, 1);
}

TEST_F(MetroTravel, DyingOnTheWayInLeavesThePlayerOutsideWithoutTheMap) {
    Metro* home = Station("Home", {0, 0, 0});
    Frames(2);
    metros->CurrentMetro = home;
    metros->GetInMetro();
    ASSERT_TRUE(metros->InMetro);
    hero->Die();
    // Checked without a frame in between: death has to end the way in at once.
    EXPECT_FALSE(metros->InMetro);
    EXPECT_FALSE(home->MainEnterCutsceneManager->Inited());
    // One second, longer than the half-second fade, so a cutscene still running would have ended
    // by now and opened the map.
    Frames(60);
    EXPECT_FALSE(panel->gameObject().ActiveSelf());

    // Dead when the way in ends: no map, and not left in the metro.
    hero->Dead = true;
    EXPECT_FALSE(panel->Open());
    metros->GetInMetro();
    // Ends the way in by hand. The hero was marked dead through the field and not through Die(),
    // so the cutscene is still there to end and its ending has to notice the dead hero.
    home->MainEnterCutsceneManager->StopScene();
    EXPECT_FALSE(panel->gameObject().ActiveSelf());
    EXPECT_FALSE(metros->InMetro);
}

TEST_F(MetroTravel, WalkingEightMetresAwayHidesTheButtonWithinTwoSeconds) {
    Metro* home = Station("Home", {0, 0, 2});
    home->gameObject().AddComponent<engine::BoxCollider>(Vec3{4, 3, 2}, Vec3{0, 1.5f, 0})->SetIsTrigger(true);
    Frames(20);
    ASSERT_TRUE(button->ActiveSelf());
    // Nothing in the test sets this: the station becomes current through the hero standing at it.
    ASSERT_EQ(metros->CurrentMetro.Get(), home);
    Player::Inputs in;
    in.moveInput = {0.f, -1.f};  // away from the station
    double awayAt = -1;
    // At most 20 s of frames. awayAt stays negative until the hero is far enough, which both ends
    // the loop and tells a hero who got stuck from one who walked.
    for (int i = 0; i < 60 * 20 && awayAt < 0; ++i) {
        // Given again before each frame, so the walk does not depend on how long an input lasts.
        hero->SetInputs(in);
        Frames(1);
        if (engine::math::Distance(hero->transform().Position(), home->transform().Position()) > 8.f)
            awayAt = engine::Time::Now();
    }
    ASSERT_GE(awayAt, 0) << "the hero walked 8 m";
    hero->SetInputs({});
    // The limit is slightly over two seconds, since the check may have run just before the hero
    // passed 8 m.
    EXPECT_TRUE(Until([&] { return !button->ActiveSelf(); }, 2.05)) << "hidden by the 2 s check";
}

TEST_F(MetroTravel, VehiclesInTheClearanceBoxGoAsThePlayerWalksOut) {
    Metro* out = Station("Out", {0, 0, 0}, 4.f);
    Frames(2);
    // Kinematic, so gravity and the hero cannot move the body out of its place. The weak handle
    // returned turns false once the object is destroyed, so it can be tested afterwards.
    auto body = [](const char* name, const Vec3& at, bool car) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>(Vec3{2, 1.5f, 4});
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        if (car) go->AddComponent<Game::Vehicle::DrivableCar>();
        return engine::Weak<GameObject>(go);
    };
    // With a width of 2 it covers x from 1.5 to 3.5, overlapping the clearance box that ends at 3.
    // The crate overlaps it equally on the other side, so the two differ in being a vehicle and
    // not in place, while the car at x 20 is well outside.
    auto parked = body("Parked", {2.5f, 0.75f, 4}, true);
    auto crate = body("Crate", {-2.5f, 0.75f, 4}, false);
    auto away = body("Away", {20, 0.75f, 4}, true);
    // Starts at the way out without a ride, so the flag is set as if the hero had travelled.
    metros->InMetro = true;
    out->ExitFromMetro();
    ASSERT_TRUE(Until([&] { return !metros->InMetro; }, 8.0));
    EXPECT_FALSE(parked) << "a vehicle in the box is destroyed";
    EXPECT_TRUE(crate) << "only vehicles go";
    EXPECT_TRUE(away);
    // The walk's end lies 4 m out; passing 3 shows that the hero was not stopped on the way.
    EXPECT_GT(hero->transform().Position().z, 3.f) << "the walk out went through";
}

}  // namespace
