// The NPC body: switching behaviours by type, the pool's set-up and tear-down, alarms, and the
// combat behaviour's targets and return to calm.
#include "combat/BaseNPC.h"

#include "combat/BaseStatusNPC.h"
#include "combat/Faction.h"
#include "combat/FactionsManager.h"
#include "combat/SmartHumanoidController.h"
#include "core/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using engine::GameObject;
using engine::Templates;
using engine::World;
using Game::Character::HitEntity;
using Game::Enemy::BaseControllerNPC;
using Game::Enemy::BaseNPC;
using Game::Enemy::BaseStatusNPC;
using Game::Enemy::SmartHumanoidController;
using Game::Factions::Faction;
using Type = BaseNPC::NPCControllerType;

namespace {

// Counts the Init calls, which shows whether asking for a behaviour again starts it a second time.
// The call must still go on to the base class, because this type does not set the controlled
// character that the tests read back.
struct CountingController : BaseControllerNPC {
    int inits = 0;
    void Init(BaseNPC* npc) override {
        ++inits;
        BaseControllerNPC::Init(npc);
    }
};

class BaseNPCTest : public engine::test::PrefsFixture {
protected:
    // The behaviour templates are registered first because MakeNpc looks them up by name. The pool
    // and the factions exist before any test calls Init or changes a behaviour. The closing frame
    // has zero length, so the world is stepped once without game time moving on.
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        Templates::Register("CalmBehaviour",
                            [](GameObject& root) { root.AddComponent<CountingController>(); });
        Templates::Register("SmartBehaviour",
                            [](GameObject& root) { root.AddComponent<SmartHumanoidController>(); });
        pool = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        GameObject::Create("FactionsManager")->AddComponent<Game::Factions::FactionsManager>();
        npc = MakeNpc("Npc", Faction::Civilian);
        World::Get().Frame(0);
    }
    void TearDown() override {
        World::Reset();
        PrefsFixture::TearDown();
    }
    // Links the status to the body by hand and lists the behaviours without starting one. The type
    // stays None until a test calls Init or ChangeController.
    BaseNPC* MakeNpc(const std::string& name, Faction faction) {
        GameObject* go = GameObject::Create(name);
        auto* status = go->AddComponent<BaseStatusNPC>();
        status->Faction = faction;
        auto* body = go->AddComponent<BaseNPC>();
        body->StatusNpc = status;
        // The order counts: the test for missing behaviours empties the entry at index 1 and
        // expects it to be the Smart one.
        body->Controllers = {{Type::Simple, Templates::Get("CalmBehaviour")},
                             {Type::Smart, Templates::Get("SmartBehaviour")}};
        return body;
    }
    // A bare target with a faction and nothing else, enough for the checks of friend and foe.
    HitEntity* MakeEntity(const std::string& name, Faction faction) {
        auto* e = GameObject::Create(name)->AddComponent<HitEntity>();
        e->Faction = faction;
        return e;
    }

    PoolManager* pool = nullptr;
    BaseNPC* npc = nullptr;
};

// Both ways of lacking a behaviour must raise the same message, naming the type and the character,
// and leave the current type at None.
TEST_F(BaseNPCTest, TypeWithoutABehaviourRaisesItsMessage) {
    struct Case {
        const char* name;
        Type type;
        bool dropTemplate;
    };
    const Case cases[] = {
        {"no link for the type", Type::Pedestrian, false},
        {"link without a template", Type::Smart, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the template but keeps the link, so the type is still found in the list and it
        // is the missing template that has to be noticed.
        if (c.dropTemplate) npc->Controllers[1].Controller.Reset();
        try {
            npc->ChangeController(c.type);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Controller type '" +
                                                 std::string(BaseNPC::ControllerTypeName(c.type)) +
                                                 "' for NPC 'Npc' not assigned!");
        }
        EXPECT_EQ(npc->CurrentControllerType(), Type::None);
    }
}

// Init must start the Simple behaviour, attach it under the body and tell it whom it controls.
// Asking for the running type again must hand back the same instance without a second Init,
// through both the return value and the out parameter.
TEST_F(BaseNPCTest, PoolSetUpTakesTheQuietBehaviourAndTearDownReturnsIt) {
    npc->Init();
    auto* calm = dynamic_cast<CountingController*>(npc->CurrentController());
    ASSERT_NE(calm, nullptr);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Simple);
    EXPECT_TRUE(calm->transform().IsChildOf(npc->transform()));
    EXPECT_EQ(calm->CurrentControlledNpc.Get(), npc);

    BaseControllerNPC* out = nullptr;
    EXPECT_EQ(npc->ChangeController(Type::Simple, out), calm);  // same type: same instance
    EXPECT_EQ(out, calm);
    EXPECT_EQ(calm->inits, 1);

    // The behaviour goes back to the pool instead of being destroyed, which is why calm can still
    // be read below.
    npc->DeInit();
    EXPECT_EQ(npc->CurrentController(), nullptr);
    EXPECT_EQ(npc->CurrentControllerType(), Type::None);
    EXPECT_FALSE(calm->IsInited);
    EXPECT_FALSE(pool->IsInUse(&calm->gameObject()));
}

// The neighbour shares the character's faction, so its alarm leaves the Simple behaviour running.
// The gangster's alarm switches to Smart and does three things at once: it makes him a personal
// target, puts him in sight and arms the return to calm with a full countdown.
TEST_F(BaseNPCTest, AlarmFromANonFriendlyDisturberMakesItFightThatDisturber) {
    npc->Init();
    HitEntity* friendly = MakeEntity("Neighbour", Faction::Civilian);
    npc->OnAlarm(friendly);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Simple);

    HitEntity* gangster = MakeEntity("Gangster", Faction::Gang);
    npc->OnAlarm(gangster);
    auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
    ASSERT_NE(smart, nullptr);
    ASSERT_EQ(smart->PersonalTargets().size(), 1u);
    EXPECT_EQ(smart->PersonalTargets()[0].Get(), gangster);
    EXPECT_EQ(smart->TargetsInSight().size(), 1u);
    EXPECT_TRUE(smart->ChangeOnDummy());
    EXPECT_FLOAT_EQ(smart->BackToTargetSearching(), SmartHumanoidController::BackToTargetSearchingTime);
}

TEST_F(BaseNPCTest, CombatBehaviourTargetsAndTheArmedReturnToCalm) {
    npc->Init();
    auto* smart = dynamic_cast<SmartHumanoidController*>(npc->ChangeController(Type::Smart));
    ASSERT_NE(smart, nullptr);
    BaseStatusNPC* self = npc->StatusNpc.Get();
    HitEntity* friendly = MakeEntity("Neighbour", Faction::Civilian);
    HitEntity* enemy = MakeEntity("Gangster", Faction::Gang);
    const struct {
        const char* name;
        HitEntity* target;
        size_t expected;
    } cases[] = {
        {"none", nullptr, 0}, {"friendly", friendly, 0}, {"own status", self, 0},
        {"enemy", enemy, 1},  {"again", enemy, 1},
    };
    // The cases run on one behaviour, so the sizes add up: nobody, a friend and the character
    // itself leave the list at 0, the enemy makes it 1, and adding him again keeps it at 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        smart->AddTarget(c.target, false);
        EXPECT_EQ(smart->TargetsInSight().size(), c.expected);
    }
    // The flag selects the secondary list. Removing with the same flag must leave both lists
    // empty, although the loop above had put the enemy in the first one.
    smart->AddTarget(enemy, true);
    EXPECT_EQ(smart->SecondaryTargetsInSight().size(), 1u);
    smart->RemoveTarget(enemy, true);
    EXPECT_TRUE(smart->TargetsInSight().empty());
    EXPECT_TRUE(smart->SecondaryTargetsInSight().empty());

    // Armed once; each hit on the character restarts the search countdown and makes the attacker
    // a personal target.
    smart->InitBackToDummyLogic();
    // Called a second time on purpose: after one hit there must still be just one personal target.
    smart->InitBackToDummyLogic();
    self->OnHit(Game::Character::DamageType::Bullet, enemy, 1, {}, {}, 0);
    EXPECT_TRUE(smart->ChangeOnDummy());
    EXPECT_FLOAT_EQ(smart->BackToTargetSearching(), SmartHumanoidController::BackToTargetSearchingTime);
    EXPECT_EQ(smart->PersonalTargets().size(), 1u);

    // Set before the tear-down, so the checks below show that a maniac is cleared as well.
    smart->IsManiac = true;
    npc->DeInit();  // the behaviour forgets everything and stops listening
    EXPECT_FALSE(smart->ChangeOnDummy());
    EXPECT_TRUE(smart->PersonalTargets().empty());
    // The character outlives its behaviour's use and can still be hit. If the behaviour were still
    // listening, this hit would make the enemy a personal target again.
    self->OnHit(Game::Character::DamageType::Bullet, enemy, 1, {}, {}, 0);
    EXPECT_TRUE(smart->PersonalTargets().empty());
}

}  // namespace
