// The walk scene end to end: a click on the sidewalk ahead sends the body there along the mesh on
// its own legs (physics, animation, locomotion), and a click on a dummy makes the body go for it.
#include "content/Registration.h"
#include "content/combat/CombatPlacement.h"
#include "content/nav/NavWalk.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "player/HitEntity.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "player/AIController.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

class NavWalkScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Input::Reset();
        content::RegisterAll();
        ASSERT_TRUE(engine::SceneManager::LoadScene(content::nav::kNavWalkScene));
        Frames(30);  // the first tiles round the camera are in
        walker = engine::GameObject::Find(content::nav::kWalkerName);
        ASSERT_NE(walker, nullptr);
        ai = walker->GetComponent<Game::Character::AIController>();
        ASSERT_NE(ai, nullptr);
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Input::Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0 / 60.0);
    }
    // Clicks where `world` shows on the screen, as the scene's preset reads a click.
    static void Click(const Vec3& world) {
        const Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        engine::Input::SetAxis(content::nav::kClickX, s.x);
        engine::Input::SetAxis(content::nav::kClickY, s.y);
        engine::Input::SetButton(content::nav::kClickButton, true);
        Frames(1);
        engine::Input::SetButton(content::nav::kClickButton, false);
    }
    static float Flat(const Vec3& a, const Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

    engine::GameObject* walker = nullptr;
    Game::Character::AIController* ai = nullptr;
};

TEST_F(NavWalkScene, ClickedPointIsReachedOnFootAndTheDummyBecomesTheTarget) {
    const Vec3 start = walker->transform().Position();
    const Vec3 goal = start + walker->transform().Forward() * 8.f;
    Click(goal);
    EXPECT_TRUE(ai->Agent()->HasPath());
    EXPECT_LT(Flat(ai->TargetPos(), goal), 0.5f);
    for (int i = 0; i < 60 * 12 && Flat(walker->transform().Position(), ai->TargetPos()) > 1.2f; ++i) Frames(1);
    EXPECT_LT(Flat(walker->transform().Position(), ai->TargetPos()), 1.2f);
    EXPECT_GT(Flat(walker->transform().Position(), start), 6.f);

    engine::GameObject* dummy = engine::GameObject::Find(std::string(content::combat::kDummyName) + "1");
    ASSERT_NE(dummy, nullptr);
    Click(dummy->transform().Position() + Vec3{0.f, 0.5f, 0.f});
    ASSERT_NE(ai->EnemyTarget(), nullptr);
    for (int i = 0; i < 60 * 12 && !ai->AttackEnemy(); ++i) Frames(1);
    EXPECT_TRUE(ai->AttackEnemy());
    EXPECT_LE(Flat(walker->transform().Position(), ai->EnemyTarget()->transform().Position()), ai->AttackDistance);
}

}  // namespace
