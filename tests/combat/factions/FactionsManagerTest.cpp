// The faction service as the player side relies on it: relations, the player's standings, the
// friendly-faction change, and the stored standings.
#include "combat/FactionsManager.h"
#include "core/BaseProfile.h"
#include "core/GameEvent.h"
#include "core/GameEventListener.h"
#include "core/PoolManager.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "player/HitEntity.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace Game::Factions;
using engine::World;

namespace {

// Checks the faction service against four NPC relations built by hand, so an expected value can be
// traced back to a line in Make(). Make() fills the tables and then switches the manager on; the
// tests change standings through it and read them back, one of them after a world reset that makes
// a second manager load stored data. CrimeTest adds a pool of victims, and RunFor moves game time
// for the rules that depend on the clock. The world is reset before and after each test, so no
// manager is carried into the next.
class FactionsTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
    }
    void TearDown() override {
        // The reverse of SetUp: the world goes first, while the prefs fixture beneath it is still
        // up.
        World::Reset();
        PrefsFixture::TearDown();
    }
    // A manager whose tables pair the police with the civilians and the military.
    FactionsManager* Make() {
        auto rm = std::make_shared<RelationManager>();
        rm->m_DefaultNPCRelations->Add({Faction::Police, Faction::Civilian, Relations::Friendly});
        rm->m_DefaultNPCRelations->Add({Faction::Military, Faction::Police, Relations::Friendly});
        rm->m_DefaultNPCRelations->Add({Faction::Gang, Faction::Police, Relations::Hostile});
        // Two tests need this friendly pair with NoneFaction: GetRelations must still answer
        // Neutral for it, and the friendly-faction change must pass it over.
        rm->m_DefaultNPCRelations->Add({Faction::Police, Faction::NoneFaction, Relations::Friendly});
        // Comes after the four Add calls, which fill only the default list; the working relations
        // are taken from it here.
        rm->ResetToDefaults();
        auto* go = engine::GameObject::Create("FactionsManager");
        // The object stays inactive until m_RelationManager is set, so the manager does not start
        // without its tables.
        go->SetActive(false);
        auto* m = go->AddComponent<FactionsManager>();
        m->m_RelationManager = rm;
        go->SetActive(true);
        return m;
    }
};

TEST_F(FactionsTest, InstanceFailsWithFixedMessageUntilCreated) {
    // Caught by hand because the text counts as well as the type. ADD_FAILURE marks the test as
    // failed but lets it go on to the created case.
    try {
        FactionsManager::Instance();
        ADD_FAILURE() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "FactionsManager is not initialized");
    }
    FactionsManager* m = Make();
    EXPECT_EQ(FactionsManager::Instance(), m);
}

TEST_F(FactionsTest, GetRelationsRules) {
    FactionsManager* m = Make();
    // Gives the player one standing that is not neutral, so the two Player-Gang cases below can
    // show that it is read in either order.
    m->ChangePlayerRelations(Faction::Gang, Relations::Hostile);
    struct Case {
        Faction a, b;
        Relations expected;
    };
    // The first cases show rules that come before the table: NoneFaction is neutral even to the
    // police, who are listed as its friends, and a faction is friendly with itself without an
    // entry.
    const std::vector<Case> cases = {
        {Faction::NoneFaction, Faction::NoneFaction, Relations::Neutral},
        {Faction::NoneFaction, Faction::Police, Relations::Neutral},
        {Faction::Mafia, Faction::Mafia, Relations::Friendly},
        {Faction::Player, Faction::Gang, Relations::Hostile},
        {Faction::Gang, Faction::Player, Relations::Hostile},
        {Faction::Player, Faction::Police, Relations::Neutral},
        {Faction::Civilian, Faction::Police, Relations::Friendly},  // pairs match in either order
        {Faction::Gang, Faction::Police, Relations::Hostile},
        {Faction::Yakuza, Faction::Mafia, Relations::Neutral},  // unknown pair: neutral, added
    };
    for (const Case& c : cases)
        EXPECT_EQ(m->GetRelations(c.a, c.b), c.expected)
            << static_cast<int>(c.a) << "-" << static_cast<int>(c.b);
    // Four authored pairs plus Yakuza-Mafia, added by its own lookup. The NoneFaction,
    // same-faction and player lookups must add nothing, or the count would exceed 5.
    EXPECT_EQ(m->m_RelationManager->CountNPCRelations(), 5);
}

TEST_F(FactionsTest, StandingThresholds) {
    struct Case {
        float value;
        Relations expected;
    };
    // Both limits are inclusive: -10 is already hostile and 10 already friendly, while 9.99 either
    // way is still neutral.
    for (const Case& c : std::vector<Case>{{-10.f, Relations::Hostile},
                                           {-9.99f, Relations::Neutral},
                                           {9.99f, Relations::Neutral},
                                           {10.f, Relations::Friendly},
                                           {-25.f, Relations::Hostile}}) {
        PlayerRelations r{Faction::Police, c.value};
        EXPECT_EQ(r.CurrentRelations(), c.expected) << c.value;
    }
}

TEST_F(FactionsTest, FriendlyFactionsFollowTheRootAndEachChangeRaisesTheEvent) {
    FactionsManager* m = Make();
    auto event = std::make_shared<Game::Events::GameEvent>("RelationChanged");
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<Game::Events::GameEventListener>();
    int raised = 0;
    listener->Event = event;
    listener->Response.push_back([&] { ++raised; });
    // Called by hand because the component was added before it had an event to listen to.
    listener->OnEnable();
    m->m_RelationChangeEvent = event;

    m->ChangePlayerRelations(Faction::Police, Relations::Hostile);
    m->ChangePlayerRelations(Faction::Civilian, Relations::Hostile);
    // The float overload moves the standing by an amount, here from 0 to -3, whereas the Relations
    // overload sets it to the value of that relation.
    m->ChangePlayerRelations(Faction::Military, -3.f);
    // The three changes above may have raised the event too; only those made by the next call are
    // to be counted.
    raised = 0;
    // The police have three friendly pairs: Civilian, Military and NoneFaction. The first two go
    // to 0 and raise the event once each, which makes the 2 expected below.
    m->ChangeFriendlyFactionsRelation(Faction::Police, Relations::Neutral);
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Civilian), 0.f);
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Military), 0.f);
    EXPECT_EQ(m->GetPlayerRelations(Faction::Police), Relations::Hostile);  // the root itself is untouched
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Gang), 0.f);              // a hostile pair is skipped
    EXPECT_EQ(raised, 2);                                                   // NoneFaction gets nothing
}

TEST_F(FactionsTest, StoredStandingsSkipPoliceAndCiviliansAndClearForgetsThem) {
    FactionsManager* m = Make();
    m->ChangePlayerRelations(Faction::Mafia, 4.f);
    m->ChangePlayerRelations(Faction::Police, -6.f);
    m->SavePlayerRelations();
    EXPECT_EQ(core::BaseProfile::ResolveArray<int32_t>("PlayerRelationsFactions"),
              (std::vector<int32_t>{static_cast<int32_t>(Faction::Mafia)}));

    // Old data that still holds a police standing: it is ignored when loading.
    core::BaseProfile::StoreArray(std::vector<int32_t>{7, 4}, "PlayerRelationsFactions");
    // The two arrays belong together by index: faction 7 has 4 and faction 4 has -8. The first
    // pair must come back as the Mafia standing, the second must be dropped.
    core::BaseProfile::StoreArray(std::vector<float>{4.f, -8.f}, "PlayerRelationsValues");
    // Removes the first manager but not the stored arrays, so the one made next has to load them.
    World::Reset();
    FactionsManager* again = Make();
    EXPECT_EQ(again->GetPlayerRelationsValue(Faction::Mafia), 4.f);
    EXPECT_EQ(again->GetPlayerRelationsValue(Faction::Police), 0.f);

    FactionsManager::ClearPlayerRelations();
    EXPECT_TRUE(core::BaseProfile::ResolveArray<int32_t>("PlayerRelationsFactions").empty());
    EXPECT_TRUE(core::BaseProfile::ResolveArray<float>("PlayerRelationsValues").empty());
    (void)m;
}

// Runs frames (and so physics steps) until `seconds` of game time have passed.
void RunFor(double seconds) {
    // The loop stops a millionth of a second early, because adding up 0.02 many times can end just
    // short of the target, and one frame too many would follow.
    const double end = engine::Time::Now() + seconds;
    while (engine::Time::Now() < end - 1e-6) World::Get().Frame(0.02);
}

// Adds a pool with two kinds of victim, one with its status on the pooled root and one with it on
// a child, since the manager must forget a victim in both cases when the root is returned.
class CrimeTest : public FactionsTest {
protected:
    void SetUp() override {
        FactionsTest::SetUp();
        engine::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        engine::Templates::Register("Passer-by", [](engine::GameObject& root) {
            root.AddComponent<Game::Character::HitEntity>();
        });
        engine::Templates::Register("Driver", [](engine::GameObject& root) {
            // A seated driver's status lives on a child of the pooled car.
            auto* seat = engine::GameObject::Create("Seat");
            seat->transform().SetParent(&root.transform());
            seat->AddComponent<Game::Character::HitEntity>();
        });
    }
    Game::Character::HitEntity* Take(const char* name, Faction faction) {
        engine::GameObject* go = PoolManager::Instance()->GetFromPool(engine::Templates::Get(name), {0, 0, 0});
        // Searches the children as well, so the same call serves the passer-by and the driver on
        // its seat.
        auto* e = go->GetComponentInChildren<Game::Character::HitEntity>();
        e->Faction = faction;
        return e;
    }
};

TEST_F(CrimeTest, OneCrimePerProtectedVictimUntilItsBodyGoesBackToThePool) {
    FactionsManager* m = Make();
    auto* civilian = Take("Passer-by", Faction::Civilian);
    // Five hits on one victim make one crime, so the police standing ends at -1 and not at -5.
    for (int i = 0; i < 5; ++i) m->PlayerAttackHuman(civilian);
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Police), -1.f);
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Military), -1.f);  // a friend of the police

    m->PlayerAttackHuman(Take("Passer-by", Faction::Gang));  // not protected: no crime
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Police), -1.f);

    // The pointer stays usable afterwards: the pool keeps the body, and only the manager's memory
    // of this victim is cleared.
    PoolManager::Instance()->ReturnToPool(&civilian->gameObject());
    m->PlayerAttackHuman(civilian);  // taken again, its first hit counts again
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Police), -2.f);

    // A status below the pooled root (a seated driver) is released when the root goes back.
    auto* driver = Take("Driver", Faction::Civilian);
    m->PlayerAttackHuman(driver);
    m->PlayerAttackHuman(driver);
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Police), -3.f);
    // Returns the parent, which is the pooled root, and not the seat that carries the status.
    PoolManager::Instance()->ReturnToPool(&driver->transform().Parent()->gameObject());
    m->PlayerAttackHuman(driver);
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Police), -4.f);
}

TEST_F(CrimeTest, PoliceStandingCoolsAfterTwentyQuietSecondsAndACrimeWhileHostileOnlyRestartsTheClock) {
    FactionsManager* m = Make();
    for (int i = 0; i < 3; ++i) m->CommitedACrime();
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Police), -3.f);
    RunFor(20.0);
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Police), -3.f);
    // The standing regains half a point a second once 20 quiet seconds are over: -3 becomes -2.5
    // within this second, and the five seconds after it bring the remaining 2.5.
    RunFor(1.0);
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Police), -2.5f);
    RunFor(5.0);
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Police), 0.f);
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Civilian), 0.f);  // friends warm up alike
    RunFor(5.0);
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Police), 0.f);  // stops at 0

    m->ChangePlayerRelations(Faction::Police, Relations::Hostile);
    m->CommitedACrime();
    // Stays under the 20 seconds, so the next crime falls before any cooling. Without a restart,
    // the 20 seconds that follow it would end 35 seconds after the first crime, with the standing
    // already above -10.
    RunFor(15.0);
    m->CommitedACrime();
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Police), -10.f);  // hostile: lowers nothing
    RunFor(20.0);
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Police), -10.f);  // the crime restarted the clock
    RunFor(1.0);
    EXPECT_EQ(m->GetPlayerRelationsValue(Faction::Police), -9.5f);
}

TEST_F(FactionsTest, EachGameStartsFromTheAuthoredTables) {
    FactionsManager* m = Make();
    // This second shared pointer keeps the tables alive through the reset. They have been in use
    // with a hostile police standing, which the next manager must not take over.
    auto tables = m->m_RelationManager;
    m->ChangePlayerRelations(Faction::Police, Relations::Hostile);
    World::Reset();
    // Built by hand and not with Make(), which would bring fresh tables and prove nothing.
    auto* go = engine::GameObject::Create("FactionsManager");
    go->SetActive(false);
    auto* next = go->AddComponent<FactionsManager>();
    next->m_RelationManager = tables;  // the same asset, nothing stored
    go->SetActive(true);
    EXPECT_EQ(next->GetPlayerRelationsValue(Faction::Police), 0.f);
}

}  // namespace
