// Point-and-click driving of a humanoid body: the record it hands to the locomotion controller for
// clicks, enemies, the stand-still radius and the role-play stick, on the straight-line mesh.
#include "camera/input/GameInput.h"
#include "camera/input/InputManager.h"
#include "combat/EntityManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "player/AIController.h"
#include "player/Human.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Game::Character;
using engine::Vec2;
using engine::Vec3;

// Writes the scripted slots once per refresh, as a demonstration preset would from the pointer.
class ScriptedInput : public GameInput {
public:
    InputPreset preset = InputPreset::RTS;
    std::optional<Vec3> click;
    std::optional<Vec2> move;
    bool reset = false;
    InputPreset PresetType() const override { return preset; }
    void UpdateInput(InputArray& inputs) override {
        if (click) SetInput(inputs, InputType::WaypointPos, *click);
        if (move) SetInput(inputs, InputType::Move, *move);
        SetInput(inputs, InputType::Reset, reset);
        click.reset();
    }
};

// Refreshes the hub first in every frame, as the camera manager does.
class Refresher : public engine::Behaviour {
public:
    Refresher() { SetExecutionOrder(-1000); }
    InputManager* hub = nullptr;
    void Update() override { hub->GameUpdate(); }
};

class Enemy : public HitEntity {};

class AIControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::NavMesh::InstallStub();
        auto* input = engine::GameObject::Create("CameraInput");
        hub = input->AddComponent<InputManager>();
        hub->InputPreset = InputPreset::RTS;
        script = input->AddComponent<ScriptedInput>();
        input->AddComponent<Refresher>()->hub = hub;

        auto* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        cam->transform().SetPosition({0.f, 10.f, -10.f});  // looking along +z

        auto* go = engine::GameObject::Create("Walker");
        body = go->AddComponent<Human>();
        ai = go->AddComponent<AIController>();
        Frame();
    }
    void TearDown() override { engine::World::Reset(); }

    static void Frame() { engine::World::Get().Frame(0.02); }
    void Click(const Vec3& p) {
        script->click = p;
        Frame();
    }
    Enemy* PlaceEnemy(const Vec3& p) {
        auto* go = engine::GameObject::Create("Thug");
        go->transform().SetPosition(p);
        auto* e = go->AddComponent<Enemy>();
        Extras::EntityManager::Instance()->Register(e);
        return e;
    }
    const CharacterController::AnimationController::Input& Record() const { return ai->LastInput(); }

    InputManager* hub = nullptr;
    ScriptedInput* script = nullptr;
    Human* body = nullptr;
    AIController* ai = nullptr;
};

TEST_F(AIControllerTest, ClicksCloserThanTheToleranceKeepTheFirstDestination) {
    ASSERT_NE(ai->Agent(), nullptr);
    EXPECT_FALSE(ai->Agent()->updatePosition);  // the body moves itself
    Click({0.f, 0.f, 10.f});
    EXPECT_EQ(ai->TargetPos(), (Vec3{0.f, 0.f, 10.f}));
    EXPECT_EQ(ai->Agent()->Destination(), (Vec3{0.f, 0.f, 10.f}));
    Click({0.6f, 0.f, 10.6f});  // 0.85 away
    EXPECT_EQ(ai->TargetPos(), (Vec3{0.f, 0.f, 10.f}));
    Click({0.f, 0.f, 11.5f});
    EXPECT_EQ(ai->TargetPos(), (Vec3{0.f, 0.f, 11.5f}));
}

TEST_F(AIControllerTest, WalkingRecordSteersAtTheNextCornerWithTheStickFullForward) {
    Click({10.f, 0.f, 0.f});
    const auto& in = Record();
    EXPECT_EQ(in.inputMove, (Vec3{0.f, 1.f, 0.f}));
    // The filter has nine samples of which one is this frame's: a tenth of the way, direction x.
    EXPECT_NEAR(in.camMove.x, 1.f, 1e-4f);
    EXPECT_NEAR(in.lookPos.y, ai->TargetLookOffset, 1e-4f);
    EXPECT_TRUE(in.smoothAimRotation);
    EXPECT_EQ(in.attackState, nullptr);
    EXPECT_FALSE(in.die);
    EXPECT_FALSE(ai->AttackEnemy());
}

TEST_F(AIControllerTest, WithinOneUnitOfTheDestinationTheBodyStandsThoughThePathRemains) {
    Click({0.f, 0.f, 5.f});
    ai->transform().SetPosition({0.f, 0.f, 4.2f});
    Frame();
    EXPECT_TRUE(ai->Agent()->HasPath());
    EXPECT_EQ(Record().camMove, Vec3{0.f});
    EXPECT_EQ(Record().inputMove, Vec3{0.f});
    // The look point stays ahead of the body.
    EXPECT_NEAR(Record().lookPos.z, 4.2f + 1.f, 1e-4f);
}

TEST_F(AIControllerTest, ClickNearAnEnemyTargetsItAttacksWithinReachAndDropsItDead) {
    Enemy* thug = PlaceEnemy({0.f, 0.f, 12.f});
    Click({1.f, 0.f, 12.5f});  // within 2 of the thug
    EXPECT_EQ(ai->EnemyTarget(), thug);
    EXPECT_FALSE(ai->AttackEnemy());  // 12 away: walks there
    EXPECT_EQ(Record().inputMove, (Vec3{0.f, 1.f, 0.f}));

    ai->transform().SetPosition({0.f, 0.f, 8.f});  // 4 away: attacks, looking at its chest
    Frame();
    EXPECT_TRUE(ai->AttackEnemy());
    EXPECT_TRUE(ai->Agent()->IsStopped());
    EXPECT_EQ(Record().lookPos, (Vec3{0.f, 1.6f, 12.f}));
    EXPECT_EQ(Record().inputMove, Vec3{0.f});

    thug->Dead = true;
    Frame();
    EXPECT_EQ(ai->EnemyTarget(), nullptr);
    EXPECT_FALSE(ai->Agent()->HasPath());
    EXPECT_FALSE(ai->AttackEnemy());

    // A click away from everyone, or next to the player, has no target.
    auto* hero = engine::GameObject::Create("Hero");
    hero->SetTag("Player");
    hero->transform().SetPosition({-20.f, 0.f, 0.f});
    Extras::EntityManager::Instance()->Register(hero->AddComponent<Enemy>());
    Click({-20.5f, 0.f, 0.f});
    EXPECT_EQ(ai->EnemyTarget(), nullptr);
}

TEST_F(AIControllerTest, MoveSlotSteersOnlyInTheRolePlayPreset) {
    script->move = Vec2{1.f, 0.f};
    Frame();
    EXPECT_FALSE(ai->StickMove());
    EXPECT_EQ(ai->TargetPos(), Vec3{0.f});

    script->preset = InputPreset::RPG;
    hub->SetInputPreset(InputPreset::RPG);
    Frame();
    EXPECT_TRUE(ai->StickMove());
    // The camera looks along +z, so the stick's x goes 10 to the right.
    EXPECT_NEAR(ai->TargetPos().x, 10.f, 1e-3f);
    EXPECT_NEAR(ai->TargetPos().z, 0.f, 1e-3f);
    // A click takes over from the stick.
    script->move.reset();
    Click({0.f, 0.f, -8.f});
    EXPECT_FALSE(ai->StickMove());
    EXPECT_EQ(ai->TargetPos(), (Vec3{0.f, 0.f, -8.f}));
}

TEST_F(AIControllerTest, DeadOrRemoteBodyIgnoresClicksAndResetBringsItBack) {
    body->Remote = true;
    Click({0.f, 0.f, 10.f});
    EXPECT_EQ(ai->TargetPos(), Vec3{0.f});
    body->Remote = false;
    body->Dead = true;
    Click({0.f, 0.f, 10.f});
    EXPECT_EQ(ai->TargetPos(), Vec3{0.f});
    EXPECT_TRUE(Record().die);
    script->reset = true;
    Frame();
    EXPECT_TRUE(Record().reset);
    EXPECT_FALSE(body->Dead);
}

TEST_F(AIControllerTest, ActivateHandsTheBodyBackAndTakesItAgain) {
    Click({0.f, 0.f, 10.f});
    ai->transform().SetPosition({0.f, 0.f, 3.f});
    ai->Activate(false);
    EXPECT_FALSE(ai->Enabled());
    EXPECT_FALSE(ai->Agent()->Enabled());
    EXPECT_EQ(ai->TargetPos(), (Vec3{0.f, 0.f, 3.f}));
    ai->Activate(true);
    EXPECT_TRUE(ai->Agent()->Enabled());
}

}  // namespace
