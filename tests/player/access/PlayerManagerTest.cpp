// The player access: the enemies' line of sight, what they aim at, and switching the player model
// and back with the camera, the displays and the stats following.
#include "camera/CameraManager.h"
#include "content/CameraPlacement.h"
#include "content/hero/HeroPlacement.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "player/CharacterStatDisplay.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

using namespace Game::Character;
using CharacterController::PlayerManager;
using engine::Vec3;

namespace {

// An empty display: the test only compares its address, so both overrides can do nothing.
struct Bar : CharacterStatDisplay {
    void UpdateDisplayValue() override {}
    void OnChanged(float) override {}
};

// Sets up a hero on a wide floor, the camera framework and a PlayerManager in one world. The hero
// is built first and isn't assigned to the manager by hand; PlayerAsTarget still returns him.
class PlayerAccess : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
        engine::RegisterPhysicsLayers();
        Box({0, -0.5f, 0}, {400, 1, 400});
        hero = content::hero::BuildHero({0, 0.05f, 0}, 0)->GetComponent<Player>();
        content::PlaceCameraFramework(engine::World::Get().ActiveScene());
        manager = engine::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
        // Only objects on this layer can block the sight line, such as the ones made by Box.
        manager->PlayerSignlineMask = engine::Layers::Bit(engine::PhysicsLayer::SimpleStaticObject);
        Frames(3);
    }
    void TearDown() override {
        engine::World::Reset();
        PrefsFixture::TearDown();
    }
    static engine::GameObject* Box(Vec3 centre, Vec3 size) {
        auto* go = engine::GameObject::Create("Box");
        go->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
        go->transform().SetPosition(centre);
        go->AddComponent<engine::BoxCollider>(size);
        return go;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0 / 60.0);
    }
    Player* hero = nullptr;
    PlayerManager* manager = nullptr;
};

TEST_F(PlayerAccess, SightLineIsClearWhenTheFirstUnitsWithinRangeAre) {
    auto* target = engine::GameObject::Create("Target")->AddComponent<HitEntity>();
    target->transform().SetPosition({0, 0, 20});
    // The range limits how much of the line is checked, not how far the target may be: at 20 units
    // it still passes with a range of 10.
    EXPECT_TRUE(manager->OnPlayerSignline(target, 10));
    Box({0, 1, 12}, {4, 4, 0.5f});  // a wall 12 units out
    // The wall fills z from 11.75 to 12.25, so a check of 10 units ends before it, while 15 and
    // the default 50 run into it.
    EXPECT_TRUE(manager->OnPlayerSignline(target, 10));
    EXPECT_FALSE(manager->OnPlayerSignline(target, 15));
    EXPECT_FALSE(manager->OnPlayerSignline(target));  // the default range, 50
    EXPECT_EQ(manager->PlayerAsTarget(), hero);
}

TEST_F(PlayerAccess, ModelSwitchKeepsCameraDisplaysAndStatsAndComesBack) {
    // The template's builder hangs a second hero under the root, so the Player that takes over is
    // on a child object, not on the root itself.
    engine::Templates::Register("TestHeroModel", [](engine::GameObject& root) {
        content::hero::BuildHero({0, 0, 0}, 0)->transform().SetParent(&root.transform(), false);
    });
    auto* display = engine::GameObject::Create("HealthBar")->AddComponent<Bar>();
    // Linked by hand to the first hero only, so finding it on the replacement below shows that the
    // switch carried it over.
    hero->Health.StatDisplay = display;
    const float maxHealth = hero->Health.Max;

    manager->SwitchPlayer("TestHeroModel");
    Frames(3);
    Player* replacement = manager->Player.Get();
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, hero);
    EXPECT_FALSE(manager->PlayerIsDefault());
    // The default hero is switched off but not destroyed, which keeps the pointer valid and lets
    // ResetPlayer bring him back.
    EXPECT_FALSE(hero->gameObject().ActiveSelf());
    EXPECT_EQ(CameraManager::Instance()->CameraTarget.Get(), &replacement->gameObject());
    EXPECT_EQ(Player::Current(), replacement);
    EXPECT_EQ(replacement->Health.StatDisplay.Get(), display);
    EXPECT_FLOAT_EQ(replacement->Health.Max, maxHealth);

    manager->ResetPlayer();
    Frames(3);
    EXPECT_EQ(manager->Player.Get(), hero);
    EXPECT_TRUE(manager->PlayerIsDefault());
    EXPECT_TRUE(hero->gameObject().ActiveSelf());
    EXPECT_EQ(CameraManager::Instance()->CameraTarget.Get(), &hero->gameObject());
    EXPECT_EQ(Player::Current(), hero);
    manager->ResetPlayer();  // already the default: nothing
    EXPECT_EQ(manager->Player.Get(), hero);
}

}  // namespace
