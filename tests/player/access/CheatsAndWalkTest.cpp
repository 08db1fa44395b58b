// The cheat panel's visibility and teleport, and the cutscene walk of the hero to a point on the
// navigation mesh with its own controls off.
#include "content/hero/HeroPlacement.h"
#include "engine/math/Vector.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "hud/MiniMap.h"
#include "player/CheatManager.h"
#include "player/CutscenePlayerMoveToPoint.h"
#include "player/Player.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

using namespace Game::Character;
using engine::Vec3;

namespace {

// Puts a settled hero on a 60 by 60 ground whose top lies at y = 0 and whose edges are 30 from the
// origin in x and z, with a stub navigation mesh installed.
class CheatsAndWalk : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
        engine::RegisterPhysicsLayers();
        engine::NavMesh::InstallStub();
        auto* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>(Vec3{60, 1, 60});
        hero = content::hero::BuildHero({0, 0.05f, 0}, 0)->GetComponent<Player>();
        Frames(3);
    }
    void TearDown() override {
        engine::World::Reset();
        PrefsFixture::TearDown();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0 / 60.0);
    }
    Player* hero = nullptr;
};

TEST_F(CheatsAndWalk, PanelOnlyInDevelopmentBuildsAndTeleportNeedsGroundUnderTheMarker) {
    auto* panel = engine::GameObject::Create("CheatPanel");
    auto* go = engine::GameObject::Create("Cheats");
    // The object stays inactive until cheatPanel is assigned, so that whatever runs on activation
    // finds the panel already there.
    go->SetActive(false);
    auto* cheats = go->AddComponent<Cheats::CheatManager>();
    cheats->cheatPanel = panel;
    go->SetActive(true);
#ifdef HEROCITY_DEV_BUILD
    EXPECT_TRUE(panel->ActiveSelf());
#else
    EXPECT_FALSE(panel->ActiveSelf());
#endif

    auto* map = engine::GameObject::Create("Map")->AddComponent<Game::MiniMap::MiniMap>();
    auto* mark = engine::GameObject::Create("UserMark");
    map->UserMark = mark;
    // x = 200 is far beyond the ground's edge at 30, so the teleport must leave the hero where he
    // was.
    mark->transform().SetPosition({200, 0, 0});  // over nothing
    cheats->Teleport();
    EXPECT_NEAR(hero->transform().Position().x, 0.f, 0.5f);
    // This point is inside the ground. The hero must be on its top at y = 0 at once, as no frame
    // runs before the checks.
    mark->transform().SetPosition({20, 0, 10});
    cheats->Teleport();
    EXPECT_NEAR(hero->transform().Position().x, 20.f, 0.01f);
    EXPECT_NEAR(hero->transform().Position().y, 0.f, 0.01f);
}

TEST_F(CheatsAndWalk, CutsceneWalkTakesTheHeroToThePointWithItsControlsOff) {
    auto* end = engine::GameObject::Create("End");
    end->transform().SetPosition({0, 0, 8});
    auto* walk = engine::GameObject::Create("Walk")->AddComponent<CutscenePlayerMoveToPoint>();
    walk->EndPosition = end;
    walk->StartScene();
    // Half a second in, the walk is still under way and the Player component is disabled until it
    // ends.
    Frames(30);
    EXPECT_TRUE(walk->Walking());
    EXPECT_FALSE(hero->Enabled());
    // Steps one frame at a time until arrival, with a cap of 600 frames (ten seconds) so that a
    // walk that never ends fails the check below instead of hanging.
    for (int i = 0; i < 60 * 10 && walk->IsPlaying; ++i) Frames(1);
    EXPECT_FALSE(walk->IsPlaying);
    // Stopping within 0.8 of the point counts as arrival.
    EXPECT_LE(engine::math::Distance(hero->transform().Position(), end->transform().Position()), 0.8f);
    EXPECT_TRUE(hero->Enabled());

    // Already there: the first check ends it.
    walk->StartScene();
    Frames(20);
    EXPECT_FALSE(walk->IsPlaying);
}

}  // namespace
