// The registry's alarm: who hears it, how often one disturber may raise it, and the clean-up
// around a point.
#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/EntityManager.h"
#include "combat/Faction.h"
#include "combat/FactionsManager.h"
#include "combat/SpecificNPCLinks.h"
#include "core/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "tests/engine/prefs/PrefsFixture.h"
#include "vehicles/VehicleStatus.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using engine::GameObject;
using engine::World;
using Game::Character::HitEntity;
using Game::Character::Extras::EntityManager;
using Game::Enemy::ActionType;
using Game::Enemy::BaseStatusNPC;
using Game::Factions::Faction;

namespace {

// An entry appears here when a character first hears an alarm, so a name missing from the map
// means that character heard nothing. It is global and outlives each fixture, so SetUp clears it.
std::map<std::string, int> g_alarms;

// Replaces the character's own reaction with a count under its object's name. Two characters of
// the same name would share one count, so the names within a test must differ.
struct ListeningStatus : BaseStatusNPC {
    void OnStatusAlarm(HitEntity*) override { ++g_alarms[gameObject().Name()]; }
};

class AlarmTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        g_alarms.clear();
        GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        GameObject::Create("FactionsManager")->AddComponent<Game::Factions::FactionsManager>();
    }
    void TearDown() override {
        World::Reset();
        PrefsFixture::TearDown();
    }
    // Builds a character by hand, with its place and action type set before the status is added
    // and its faction set before Initialization. The order matters at the end: Awake must come
    // after BaseNPC is attached.
    ListeningStatus* Npc(const std::string& name, Faction faction, engine::Vec3 pos,
                         ActionType action = ActionType::Neutral) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        go->AddComponent<Game::Enemy::SpecificNPCLinks>()->SmartActionType = action;
        auto* status = go->AddComponent<ListeningStatus>();
        status->Faction = faction;
        go->AddComponent<Game::Enemy::BaseNPC>();
        status->Awake();  // finds the body added after it
        status->Initialization(true);
        return status;
    }
    // Bound while the fixture is being constructed, before SetUp runs, so the same registry object
    // has to stay valid through World::Reset.
    EntityManager& em = *EntityManager::Instance();
};

// Each character stands for one rule. Stranger is neither coward, police nor friendly with the
// victim, FarNeighbour stands 30 away with a radius of 20, and the disturber is itself a coward
// within reach yet must not hear its own alarm.
TEST_F(AlarmTest, CowardsAndPoliceAlwaysHearItTheOthersWhenFriendlyWithTheVictim) {
    auto* victim = Npc("Victim", Faction::Civilian, {0, 0, 0});
    auto* disturber = Npc("Disturber", Faction::Gang, {1, 0, 0}, ActionType::Coward);
    Npc("Coward", Faction::Gang, {2, 0, 0}, ActionType::Coward);
    Npc("Cop", Faction::Police, {3, 0, 0});
    Npc("Neighbour", Faction::Civilian, {4, 0, 0});
    Npc("CowardlyNeighbour", Faction::Civilian, {5, 0, 0}, ActionType::Coward);
    Npc("Stranger", Faction::Gang, {6, 0, 0});
    Npc("FarNeighbour", Faction::Civilian, {30, 0, 0});
    Npc("Ally", Faction::Player, {1, 0, 1});  // the player's side is never alarmed

    em.OverallAlarm(disturber, victim, {0, 0, 0}, 20);
    // The whole map is compared, so anyone alarmed who is not listed fails the test too.
    // CowardlyNeighbour has 2 because it qualifies twice, once as a coward and once as a friend of
    // the victim.
    const std::map<std::string, int> expected = {
        {"Coward", 1}, {"Cop", 1}, {"Neighbour", 1}, {"CowardlyNeighbour", 2}};
    EXPECT_EQ(g_alarms, expected);
}

TEST_F(AlarmTest, OneDisturberAlarmsAtMostOnceInTwoSeconds) {
    auto* disturber = Npc("Disturber", Faction::Gang, {50, 0, 50});
    Npc("Cop", Faction::Police, {0, 0, 0});
    // Alarms at these game times; the counts say how many went through so far.
    const std::pair<double, int> steps[] = {{0.0, 1}, {0.5, 1}, {1.5, 1}, {2.0, 2},
                                            {3.9, 2}, {4.0, 3}, {7.0, 4}};
    const double start = engine::Time::Now();
    // Plays frames of 0.02 s up to each moment, for example 25 of them to reach 0.5. The small
    // tolerance keeps rounding in the summed time from adding one frame too many.
    for (auto [at, count] : steps) {
        while (engine::Time::Now() - start < at - 1e-6) World::Get().Frame(0.02);
        em.OverallAlarm(disturber, nullptr, {0, 0, 0}, 20);
        EXPECT_EQ(g_alarms["Cop"], count) << "at " << at;
    }
    em.OverallAlarm(nullptr, nullptr, {0, 0, 0}, 20);  // no disturber: nothing
    EXPECT_EQ(g_alarms["Cop"], 4);
}

TEST_F(AlarmTest, HitCharacterAlarmsAroundItselfNamingItsAttacker) {
    auto* victim = Npc("Victim", Faction::Civilian, {0, 0, 0});
    Npc("Cop", Faction::Police, {5, 0, 0});
    victim->OnHit(Game::Character::DamageType::Bullet, nullptr, 1, {}, {}, 0);  // no attacker: no alarm
    EXPECT_TRUE(g_alarms.empty());
    // The attacker is 40 away from the victim and the policeman 5, so the alarm has to be centred
    // on the victim for the policeman to hear it.
    auto* attacker = Npc("Attacker", Faction::Gang, {40, 0, 0});
    victim->OnHit(Game::Character::DamageType::Bullet, attacker, 1, {}, {}, 0);
    EXPECT_EQ(g_alarms["Cop"], 1);
    // Two hits of 1 take the health from 100 to 98, so the hit without an attacker still hurts
    // although it raises no alarm.
    EXPECT_FLOAT_EQ(victim->Health.Current, 98.f);  // both hits land
}

// With a radius of 160, the walker at 10 goes back and the one at 200 stays in use. The car shows
// that the pooled root is returned even when the status was found on its child.
TEST_F(AlarmTest, CharactersAroundAPointGoBackToThePool) {
    engine::Templates::Register("Walker", [](GameObject& root) {
        root.AddComponent<ListeningStatus>()->Faction = Faction::Civilian;
    });
    auto* pool = PoolManager::Instance();
    GameObject* near = pool->GetFromPool(engine::Templates::Get("Walker"), {10, 0, 0});
    GameObject* far = pool->GetFromPool(engine::Templates::Get("Walker"), {200, 0, 0});
    near->GetComponent<BaseStatusNPC>()->Initialization(true);
    far->GetComponent<BaseStatusNPC>()->Initialization(true);
    // A car whose status sits on a child, and a player body, which is never pooled.
    engine::Templates::Register("Car", [](GameObject& root) {
        auto* body = GameObject::Create("Body");
        body->transform().SetParent(&root.transform());
        body->AddComponent<Game::Vehicle::VehicleStatus>();
    });
    GameObject* car = pool->GetFromPool(engine::Templates::Get("Car"), {5, 0, 0});
    car->GetComponentInChildren<HitEntity>()->Initialization(true);
    auto* hero = GameObject::Create("Hero")->AddComponent<HitEntity>();
    hero->Initialization(true);

    em.ReturnToPoolAllEnemiesAroundPoint({0, 0, 0}, 160);
    EXPECT_FALSE(pool->IsInUse(near));
    EXPECT_TRUE(pool->IsInUse(far));
    EXPECT_FALSE(pool->IsInUse(car));
    EXPECT_TRUE(hero->gameObject().ActiveSelf());
}

}  // namespace
