// The registry of fighting entities: living and killed sets, the player kill, the nearest search,
// which body counts as the player, the player's view of the characters and the ragdoll clean-up.
#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/FactionsManager.h"
#include "combat/HumanoidStatusNPC.h"
#include "combat/RagdollStatus.h"
#include "combat/RagdollWakeUper.h"
#include "content/people/PeopleContent.h"
#include "core/PoolManager.h"
#include "combat/EntityManager.h"
#include "combat/Faction.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "player/Human.h"
#include "player/PlayerInteractionsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::World;
using Game::Character::HitEntity;
using Game::Character::Extras::EntityManager;

namespace {

// Checks the process-wide registry of fighting entities by building bodies, registering them,
// reporting deaths through OnDeath and asking for the outcome. The queries cover the killed set,
// the current player, the nearest entity and the characters the player can see. Because the
// registry outlives a test, handlers added to its event are removed again, and destroyed entities
// from earlier tests must not affect later answers. A second fixture works on the same registry
// with pooled people on solid ground, where lying characters are cleared away as time runs.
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
    // A Human and not the plain HitEntity of Make, since only a humanoid body can be returned by
    // Player().
    HitEntity* player = engine::GameObject::Create("Player")->AddComponent<Game::Character::Human>();
    em.RegisterPlayer(player);
    ASSERT_EQ(em.Player(), player);
    std::vector<HitEntity*> kills;
    // The handler refers to the local list, so it must be removed before the test returns; the
    // registry would otherwise keep a call into a dead variable.
    auto handle = em.PlayerKillEvent.Add([&](HitEntity* e) { kills.push_back(e); });

    HitEntity* byPlayer = Make("A");
    HitEntity* byOther = Make("B");
    byPlayer->LastHitOwner = player;
    // Struck by another registered entity that is not the player, so this death goes to the killed
    // set without an announcement.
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
    // The closest of the four at 0.2 is destroyed after it was registered, so the search meets it
    // and has to skip it.
    World::Get().DestroyImmediate(&gone->gameObject());

    struct Case {
        float radius;
        HitEntity* expected;
    };
    // Near lies exactly 1 away, so radius 1 finds nothing and 1.01 finds it. The tagged one at 0.5
    // is closer but is skipped in all four cases.
    for (const Case& c : std::vector<Case>{{0.f, nullptr}, {1.f, nullptr}, {1.01f, near}, {10.f, near}})
        EXPECT_EQ(em.Find(engine::Vec3(0.f), c.radius, "Player"), c.expected) << c.radius;
    // Searched from the place of Edge itself, at distance 0; Near is about 3.16 away from there,
    // outside the radius.
    EXPECT_EQ(em.Find(engine::Vec3(0.f, 0.f, 3.f), 3.f, "Player"), edge);
    // No entity carries this tag, so nothing is skipped and the one at 0.5 wins; Near at 1 is
    // outside 0.6.
    EXPECT_EQ(em.Find(engine::Vec3(0.f), 0.6f, "Nothing"), tagged);
}

}  // namespace

namespace {

TEST_F(EntityManagerTest, ThePlayerIsTheFirstHumanBodyPlayedHere) {
    HitEntity* seat = Make("Seat");  // not a humanoid body
    auto* remote = engine::GameObject::Create("Remote")->AddComponent<Game::Character::Human>();
    remote->Remote = true;
    auto* gone = engine::GameObject::Create("Gone")->AddComponent<Game::Character::Human>();
    auto* local = engine::GameObject::Create("Local")->AddComponent<Game::Character::Human>();
    // The order matters: the three registered before the local body must each be passed over, one
    // as not humanoid, one as remote and one as destroyed.
    for (HitEntity* p : std::vector<HitEntity*>{seat, remote, gone, local}) em.RegisterPlayer(p);
    World::Get().DestroyImmediate(&gone->gameObject());
    EXPECT_EQ(em.Player(), local);
}

TEST_F(EntityManagerTest, TheKillerIsComparedWithTheBodyOfThePlayerInteractions) {
    // With this object present the killer is matched against its body, so the hero counts as the
    // player without RegisterPlayer having been called.
    engine::GameObject::Create("Interactions")->AddComponent<Game::Character::PlayerInteractionsManager>();
    HitEntity* hero = Make("Hero", engine::Vec3(0.f), "Player");  // never registered as a player
    std::vector<HitEntity*> kills;
    auto handle = em.PlayerKillEvent.Add([&](HitEntity* e) { kills.push_back(e); });
    HitEntity* victim = Make("Victim");
    victim->LastHitOwner = hero;
    em.Register(victim);
    em.OnDeath(victim);
    EXPECT_EQ(kills, (std::vector<HitEntity*>{victim}));
    em.PlayerKillEvent.Remove(handle);
}

TEST_F(EntityManagerTest, CharactersBehindAWallAreHiddenFromThePlayer) {
    auto* hero = engine::GameObject::Create("Hero")->AddComponent<Game::Character::Human>();
    // The hero and the characters all look from 1.5 above their feet, which puts the line between
    // them through the middle of the wall's height.
    hero->SetNPCShootVectorOffset({0.f, 1.5f, 0.f});
    em.RegisterPlayer(hero);
    auto npc = [&](const std::string& name, engine::Vec3 at) {
        auto* go = engine::GameObject::Create(name);
        go->transform().SetPosition(at);
        auto* s = go->AddComponent<Game::Enemy::BaseStatusNPC>();
        s->Faction = Game::Factions::Faction::Civilian;
        s->SetNPCShootVectorOffset({0.f, 1.5f, 0.f});
        em.Register(s);
        return s;
    };
    auto* open = npc("Open", {-6.f, 0.f, 0.f});
    auto* hidden = npc("Hidden", {6.f, 0.f, 0.f});
    auto* wall = engine::GameObject::Create("Wall");
    wall->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
    // Halfway between the hero at 0 and the hidden one at 6. The box is 0.5 thick, from 2.75 to
    // 3.25, and reaches from -0.5 to 3.5 in height, so it crosses the line of sight at 1.5.
    wall->transform().SetPosition({3.f, 1.5f, 0.f});
    wall->AddComponent<engine::BoxCollider>(engine::Vec3{0.5f, 4.f, 4.f});
    // No frame runs in this test, so the wall's new position has to be passed to the physics by
    // hand before sight is checked.
    engine::Physics::SyncTransforms();

    using List = std::vector<Game::Enemy::BaseStatusNPC*>;
    // Both are 6 away, inside the radius of 20; the comparison also fixes the order, with the one
    // registered first in front.
    EXPECT_EQ(em.FindAllClosestNPCs({0.f, 0.f, 0.f}, 20.f, false), (List{open, hidden}));
    EXPECT_EQ(em.FindAllClosestNPCs({0.f, 0.f, 0.f}, 20.f, true), (List{open}));
    // Standing next to the alarm point does not help the hidden one.
    EXPECT_EQ(em.FindAllClosestNPCs({6.f, 0.f, 1.f}, 10.f, false), (List{hidden}));
    // The alarm point is 1 from the hidden character, while the open one is about 12 away and out
    // of range. Sight is taken from the player and not from the point, so the list ends up empty.
    EXPECT_EQ(em.FindAllClosestNPCs({6.f, 0.f, 1.f}, 10.f, true), (List{}));
}

// The game's people knocked down around a point that is cleared.
class RagdollCleanUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        engine::RegisterPhysicsLayers();
        // SetUp runs anew for each test but the templates stay for the process, so the static
        // makes the registration happen only once.
        static const bool registered = [] {
            content::people::RegisterPeopleTemplates();
            return true;
        }();
        (void)registered;
        pool = engine::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        engine::GameObject::Create("FactionsManager")->AddComponent<Game::Factions::FactionsManager>();
        auto* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(engine::PhysicsLayer::Terrain);
        // The box is 1 high and centred at -0.5, so its top lies at 0, where the people are
        // placed.
        ground->transform().SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<engine::BoxCollider>(engine::Vec3{200.f, 1.f, 200.f});
        // A frame of zero length lets the new objects start without moving the clock.
        World::Get().Frame(0);
    }
    void TearDown() override { World::Reset(); }
    Game::Enemy::HumanoidStatusNPC* KnockedDown(const engine::Vec3& at) {
        auto* npc = pool->GetFromPool<Game::Enemy::BaseNPC>(engine::Templates::Get(content::people::kCivilianTemplate), at);
        // Gives null when the pool returns no character or its status is not a humanoid one; the
        // caller has to check before using it.
        auto* status = npc ? dynamic_cast<Game::Enemy::HumanoidStatusNPC*>(npc->StatusNpc.Get()) : nullptr;
        if (status) status->ReplaceOnRagdoll(true, Game::Character::DamageType::Bullet);
        return status;
    }
    void Run(double seconds) {
        const double start = engine::Time::Now();
        while (engine::Time::Now() - start < seconds - 1e-6) World::Get().Frame(0.02);
    }
    PoolManager* pool = nullptr;
    EntityManager& em = *EntityManager::Instance();
};

TEST_F(RagdollCleanUpTest, TheLyingCharactersOfTheAreaLeaveAFifthOfASecondLaterWithoutADeath) {
    Game::Enemy::HumanoidStatusNPC* near = KnockedDown({3.f, 0.f, 0.f});
    Game::Enemy::HumanoidStatusNPC* far = KnockedDown({0.f, 0.f, 40.f});
    ASSERT_TRUE(near && far);
    ASSERT_TRUE(near->CurrentWakeUper() && far->CurrentWakeUper());
    // Both count as living ragdolls: being knocked down does not make them dead.
    ASSERT_EQ(em.LivingRagdolls().size(), 2u);
    // Struck down by the player: ending it as a death would book a crime.
    auto* hero = engine::GameObject::Create("Hero")->AddComponent<Game::Character::Human>();
    hero->Faction = Game::Factions::Faction::Player;
    near->LastHitOwner = hero;
    auto* factions = Game::Factions::FactionsManager::TryInstance();
    // Read before the clean-up, so the comparison at the end shows whether clearing the area cost
    // the player any standing with the police.
    const float police = factions->GetPlayerRelationsValue(Game::Factions::Faction::Police);

    em.ReturnToPoolAllEnemiesAroundPoint({0.f, 0.f, 0.f}, 10.f);
    // After 0.1 seconds the character must still be in use, and after 0.3 in all it must be back
    // in the pool, which brackets the delay of 0.2.
    Run(0.1);
    EXPECT_TRUE(pool->IsInUse(&near->gameObject()));
    Run(0.2);
    EXPECT_FALSE(pool->IsInUse(&near->gameObject()));
    EXPECT_FALSE(near->Dead);
    EXPECT_TRUE(pool->IsInUse(&far->gameObject()));
    // Only the one 40 away, outside the radius of 10, is left, so the returned character also left
    // the list of living ragdolls.
    ASSERT_EQ(em.LivingRagdolls().size(), 1u);
    EXPECT_EQ(em.LivingRagdolls()[0].Get()->WakeUper(), far->CurrentWakeUper());
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Game::Factions::Faction::Police), police);
}

}  // namespace
