// The faction service as the player side relies on it: relations, the player's standings, the
// friendly-faction change, and the stored standings.
#include "combat/FactionsManager.h"
#include "core/BaseProfile.h"
#include "core/GameEvent.h"
#include "core/GameEventListener.h"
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

class FactionsTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
    }
    void TearDown() override {
        World::Reset();
        PrefsFixture::TearDown();
    }
    // A manager whose tables pair the police with the civilians and the military.
    FactionsManager* Make() {
        auto rm = std::make_shared<RelationManager>();
        rm->m_DefaultNPCRelations->Add({Faction::Police, Faction::Civilian, Relations::Friendly});
        rm->m_DefaultNPCRelations->Add({Faction::Military, Faction::Police, Relations::Friendly});
        rm->m_DefaultNPCRelations->Add({Faction::Gang, Faction::Police, Relations::Hostile});
        rm->m_DefaultNPCRelations->Add({Faction::Police, Faction::NoneFaction, Relations::Friendly});
        rm->ResetToDefaults();
        auto* go = engine::GameObject::Create("FactionsManager");
        go->SetActive(false);
        auto* m = go->AddComponent<FactionsManager>();
        m->m_RelationManager = rm;
        go->SetActive(true);
        return m;
    }
};

TEST_F(FactionsTest, InstanceFailsWithFixedMessageUntilCreated) {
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
    m->ChangePlayerRelations(Faction::Gang, Relations::Hostile);
    struct Case {
        Faction a, b;
        Relations expected;
    };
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
    EXPECT_EQ(m->m_RelationManager->CountNPCRelations(), 5);
}

TEST_F(FactionsTest, StandingThresholds) {
    struct Case {
        float value;
        Relations expected;
    };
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
    listener->OnEnable();
    m->m_RelationChangeEvent = event;

    m->ChangePlayerRelations(Faction::Police, Relations::Hostile);
    m->ChangePlayerRelations(Faction::Civilian, Relations::Hostile);
    m->ChangePlayerRelations(Faction::Military, -3.f);
    raised = 0;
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
    core::BaseProfile::StoreArray(std::vector<float>{4.f, -8.f}, "PlayerRelationsValues");
    World::Reset();
    FactionsManager* again = Make();
    EXPECT_EQ(again->GetPlayerRelationsValue(Faction::Mafia), 4.f);
    EXPECT_EQ(again->GetPlayerRelationsValue(Faction::Police), 0.f);

    FactionsManager::ClearPlayerRelations();
    EXPECT_TRUE(core::BaseProfile::ResolveArray<int32_t>("PlayerRelationsFactions").empty());
    EXPECT_TRUE(core::BaseProfile::ResolveArray<float>("PlayerRelationsValues").empty());
    (void)m;
}

}  // namespace
