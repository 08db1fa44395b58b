// The registry of fighting entities: living and killed sets, the player kill, and the nearest search.
#include "combat/EntityManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::World;
using Game::Character::HitEntity;
using Game::Character::Extras::EntityManager;

namespace {

class EntityManagerTest : public ::testing::Test {
protected:
    // The registry lives for the process: each case destroys its entities, which every query skips.
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }

    HitEntity* Make(const std::string& name, engine::Vec3 pos = engine::Vec3(0.f),
                    const std::string& tag = "Untagged") {
        auto* go = engine::GameObject::Create(name);
        go->transform().SetPosition(pos);
        go->SetTag(tag);
        return go->AddComponent<HitEntity>();
    }
    EntityManager& em = *EntityManager::Instance();
};

TEST_F(EntityManagerTest, DeathMovesToKilledAndRegisteringAgainBringsBack) {
    HitEntity* npc = Make("Npc");
    em.Register(npc);
    EXPECT_FALSE(em.EntityWasKilled(npc));
    em.OnDeath(npc);
    EXPECT_TRUE(em.EntityWasKilled(npc));
    em.Register(npc);
    EXPECT_FALSE(em.EntityWasKilled(npc));
    EXPECT_EQ(EntityManager::Instance(), &em);
}

TEST_F(EntityManagerTest, PlayerKillIsAnnouncedOnlyForThePlayersKills) {
    HitEntity* player = Make("Player");
    em.RegisterPlayer(player);
    ASSERT_EQ(em.Player(), player);
    std::vector<HitEntity*> kills;
    auto handle = em.PlayerKillEvent.Add([&](HitEntity* e) { kills.push_back(e); });

    HitEntity* byPlayer = Make("A");
    HitEntity* byOther = Make("B");
    byPlayer->LastHitOwner = player;
    byOther->LastHitOwner = byPlayer;
    for (HitEntity* e : {byPlayer, byOther}) {
        em.Register(e);
        em.OnDeath(e);
        EXPECT_TRUE(em.EntityWasKilled(e));
    }
    EXPECT_EQ(kills, (std::vector<HitEntity*>{byPlayer}));
    em.PlayerKillEvent.Remove(handle);
}

TEST_F(EntityManagerTest, FindNearestStrictlyWithinRadiusSkippingTagAndDestroyed) {
    HitEntity* near = Make("Near", {1.f, 0.f, 0.f});
    HitEntity* tagged = Make("Tagged", {0.5f, 0.f, 0.f}, "Player");
    HitEntity* gone = Make("Gone", {0.2f, 0.f, 0.f});
    HitEntity* edge = Make("Edge", {0.f, 0.f, 3.f});
    for (HitEntity* e : {near, tagged, gone, edge}) em.Register(e);
    World::Get().DestroyImmediate(&gone->gameObject());

    struct Case {
        float radius;
        HitEntity* expected;
    };
    for (const Case& c : std::vector<Case>{{0.f, nullptr}, {1.f, nullptr}, {1.01f, near}, {10.f, near}})
        EXPECT_EQ(em.Find(engine::Vec3(0.f), c.radius, "Player"), c.expected) << c.radius;
    EXPECT_EQ(em.Find(engine::Vec3(0.f, 0.f, 3.f), 3.f, "Player"), edge);
    EXPECT_EQ(em.Find(engine::Vec3(0.f), 0.6f, "Nothing"), tagged);
}

}  // namespace
