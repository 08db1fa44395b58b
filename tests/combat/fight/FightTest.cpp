// The people in a fight: how a character chooses between fighting and running, when it gives up a
// chase and calms down, and, on the game's own characters with their weapons and animation, an
// officer shooting a target from range (also one on the road, off the walkable mesh), falling
// back on its fists without ammunition, and the pool handing the next officer the template's
// ammunition again.
#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/Faction.h"
#include "combat/FactionsManager.h"
#include "combat/MeleeWeapon.h"
#include "combat/NPCSensor.h"
#include "combat/RangedWeapon.h"
#include "combat/SmartHumanoidController.h"
#include "combat/SmartHumanoidWeaponController.h"
#include "combat/SpecificNPCLinks.h"
#include "combat/TalkingObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "content/AnimationClips.h"
#include "content/combat/CombatTemplates.h"
#include "engine/anim/Animator.h"
#include "content/people/FactionTables.h"
#include "content/people/PeopleContent.h"
#include "core/PoolManager.h"
#include "core/SectorManager.h"
#include "engine/nav/DetourNavMesh.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Templates;
using engine::Vec3;
using engine::World;
using Game::Character::HitEntity;
using Game::Enemy::ActionState;
using Game::Enemy::ActionType;
using Game::Enemy::BaseNPC;
using Game::Enemy::SmartHumanoidController;
using Game::Factions::Faction;
using Type = BaseNPC::NPCControllerType;

namespace {

// Drives characters through real world frames and reads their decisions from outside. A test
// places a target with Dummy, starts the fight with OnAlarm or by changing to the Smart controller
// and adding a personal target, then lets Run step the world until a condition holds or time is
// up. DecisionTest uses bare bodies with small templates, so only the choices are at work;
// ArmedFightTest takes complete officers from the pool. Both need the faction relations placed in
// SetUp, because these decide who counts as an enemy. Most waits are tuned to timers in the
// controllers and must change along with them.
class FightFixture : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        engine::RegisterPhysicsLayers();
        // Installed anew for each test, because the road test puts a Detour mesh in its place.
        engine::NavMesh::InstallStub();
        pool = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        content::PlaceFactions();
    }
    void TearDown() override {
        // The world is emptied before the prefs fixture goes, in the reverse order of SetUp.
        World::Reset();
        PrefsFixture::TearDown();
    }
    // Steps the world until `done` or the time is up; true when done.
    bool Run(double seconds, const std::function<bool()>& done = {}) {
        // Measured in game time, not real time. The condition is looked at after each frame, so a
        // true result leaves the world in the very frame where it first held; without a condition
        // the result is false.
        const double until = engine::Time::Now() + seconds;
        while (engine::Time::Now() < until) {
            World::Get().Frame(1.0 / 50.0);
            if (done && done()) return true;
        }
        return false;
    }
    // A target that does not move: a capsule of the given faction.
    HitEntity* Dummy(const Vec3& at, Faction faction, float health = 1000.f) {
        auto* go = GameObject::Create("Dummy");
        go->SetLayer(engine::PhysicsLayer::Character);
        go->transform().SetPosition(at);
        // The centre at 0.9 is half the height of 1.8, so the capsule stands with its foot on the
        // given position.
        auto* capsule = go->AddComponent<engine::CapsuleCollider>(0.4f, 1.8f, Vec3{0.f, 0.9f, 0.f});
        auto* e = go->AddComponent<HitEntity>();
        e->Faction = faction;
        e->Health = Game::Character::CharacterStat("Health", health);
        e->MainCollider = capsule;
        e->SetNPCShootVectorOffset({0.f, 1.2f, 0.f});
        // Comes last, when faction, health and collider are already set.
        e->Initialization(true);
        return e;
    }
    static bool Holds(const std::vector<engine::Weak<HitEntity>>& list, const HitEntity* e) {
        return std::any_of(list.begin(), list.end(), [e](const auto& w) { return w.Get() == e; });
    }
    // Gives null while the character is under a controller of another kind, so callers assert on
    // the result before using it.
    static SmartHumanoidController* Smart(BaseNPC* npc) {
        return dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
    }

    PoolManager* pool = nullptr;
};

// Bodies without a model: the decisions alone.
class DecisionTest : public FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        // The calm controller only has to exist: it is what a character returns to when its fight
        // is over.
        Templates::Register("TestCalm", [](GameObject& root) { root.AddComponent<Game::Enemy::BaseControllerNPC>(); });
        Templates::Register("TestSmart", [](GameObject& root) {
            root.AddComponent<engine::NavMeshAgent>();
            root.AddComponent<SmartHumanoidController>();
        });
        // The same fighter with a sight sensor of radius 20 on a child object. Tests that hand
        // over targets themselves use the one without, so that nothing else gets into its lists.
        Templates::Register("TestSmartSighted", [](GameObject& root) {
            root.AddComponent<engine::NavMeshAgent>();
            root.AddComponent<SmartHumanoidController>();
            GameObject::Create("Sight", &root.transform())->AddComponent<Game::Character::NPCSensor>()->Radius = 20.f;
        });
        World::Get().Frame(0);
    }
    // Builds a civilian, so gang members are its foes and the police its friends. Status and links
    // are connected before the status is initialized.
    BaseNPC* Npc(ActionType action, const Vec3& at) {
        GameObject* go = GameObject::Create("Npc");
        go->transform().SetPosition(at);
        auto* status = go->AddComponent<Game::Enemy::BaseStatusNPC>();
        status->Faction = Faction::Civilian;
        auto* links = go->AddComponent<Game::Enemy::SpecificNPCLinks>();
        links->SmartActionType = action;
        auto* body = go->AddComponent<BaseNPC>();
        body->StatusNpc = status;
        body->SpecificNpcLinks = links;
        body->QuietControllerType = Type::Simple;
        // The Smart entry must stay at index 1, where the sight sensor test replaces its template.
        body->Controllers = {{Type::Simple, Templates::Get("TestCalm")}, {Type::Smart, Templates::Get("TestSmart")}};
        status->Initialization(true);
        // No despawn by the sector check: these bodies stand still where they are put.
        body->SetEnabled(false);
        return body;
    }
};

TEST_F(DecisionTest, ActionTypeAndHealthDecideBetweenFightingAndRunning) {
    // The values 31 and 29 lie on either side of the 30 % health at which a neutral character
    // stops fighting and runs. The aggressive one and the coward show the two outcomes at full
    // health.
    const struct {
        const char* name;
        ActionType action;
        float health;
        ActionState state;
        float speed;  // of a character with RunSpeed 1
    } cases[] = {
        {"aggressive", ActionType::Agressive, 100.f, ActionState::Enemy, 1.f},
        {"neutral at 31 %", ActionType::Neutral, 31.f, ActionState::Enemy, 1.f},
        {"neutral at 29 %", ActionType::Neutral, 29.f, ActionState::RunOut, 2.5f},
        {"coward", ActionType::Coward, 100.f, ActionState::RunOut, 2.5f},
    };
    // At 40 m the enemy is too far off to be attacked, so a fighter is still moving when it is
    // checked, just like a runner. The same enemy serves all four cases.
    HitEntity* enemy = Dummy({0.f, 0.f, 40.f}, Faction::Gang);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BaseNPC* npc = Npc(c.action, {0.f, 0.f, 0.f});
        // Set before the controller changes, so its first choice already sees the lowered health.
        npc->StatusNpc->Health.Current = c.health;
        auto* smart = dynamic_cast<SmartHumanoidController*>(npc->ChangeController(Type::Smart));
        ASSERT_NE(smart, nullptr);
        smart->AddPersonalTarget(enemy);
        // Long enough for the controller to have chosen its target and its state.
        Run(0.55);
        EXPECT_EQ(smart->EnemyTarget(), enemy);
        EXPECT_EQ(smart->CurrentActionState(), c.state);
        EXPECT_TRUE(smart->MoveToDestination());
        EXPECT_FLOAT_EQ(smart->MoveSpeed(), c.speed);
        if (c.state == ActionState::RunOut) {
            // The sprint lasts SprintDurationTime (2 s), then it runs.
            Run(2.0);
            // By now 0.55 s and 2 s have passed, which is more than the sprint, so the speed has
            // dropped from 2.5 to the RunSpeed of 1.
            EXPECT_FLOAT_EQ(smart->MoveSpeed(), 1.f);
        }
        // Removed at once, so the next case starts at the origin without this body in its way.
        World::Get().DestroyImmediate(&npc->gameObject());
    }
}

TEST_F(DecisionTest, ACowardOutsideTheActiveSectorsForgetsItsTargetAndWalks) {
    auto* cam = GameObject::Create("Camera");
    // The sector manager needs a main camera to work from, and the tag marks this one as such.
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    auto* sectors = GameObject::Create("SectorManager")->AddComponent<SectorManager>();
    World::Get().Frame(0);
    const Vec3 inside{5.f, 0.f, 5.f}, outside{330.f, 0.f, 5.f};
    // Checks the two places first: if the sectors were laid out differently, the test would stop
    // here and not fail later for a misleading reason.
    ASSERT_TRUE(sectors->IsInActiveSector(inside));
    ASSERT_FALSE(sectors->IsInActiveSector(outside));

    BaseNPC* coward = Npc(ActionType::Coward, inside);
    HitEntity* attacker = Dummy({10.f, 0.f, 5.f}, Faction::Gang);
    coward->OnAlarm(attacker);
    SmartHumanoidController* smart = Smart(coward);
    ASSERT_NE(smart, nullptr);
    // Set by hand, so that the check below can show that leaving the sectors clears it.
    smart->IsManiac = true;
    Run(0.55);
    ASSERT_EQ(smart->CurrentActionState(), ActionState::RunOut);

    // Moved in one step, with the attacker left behind alive, so only the sector rule can make the
    // coward forget it.
    coward->transform().SetPosition(outside);
    Run(0.5);
    EXPECT_TRUE(smart->PersonalTargets().empty());
    EXPECT_TRUE(smart->TargetsInSight().empty());
    EXPECT_FALSE(smart->IsManiac);
    EXPECT_FLOAT_EQ(smart->MoveSpeed(), smart->WalkSpeed);
    // And nothing brings it back: the next choice finds no target.
    Run(0.5);
    EXPECT_EQ(smart->EnemyTarget(), nullptr);
}

TEST_F(DecisionTest, ALostTargetEndsTheFightThreeSecondsIntoTheSearch) {
    BaseNPC* npc = Npc(ActionType::Agressive, {0.f, 0.f, 0.f});
    HitEntity* enemy = Dummy({0.f, 0.f, 30.f}, Faction::Gang);
    npc->OnAlarm(enemy);  // a personal target, and the return to calm armed
    SmartHumanoidController* smart = Smart(npc);
    ASSERT_NE(smart, nullptr);
    Run(0.55);
    ASSERT_EQ(smart->EnemyTarget(), enemy);

    // Only the flag is set: the body stays where it was, and the fighter has to notice by itself
    // that its target no longer counts.
    enemy->Dead = true;
    // Half a second of countdown, then 3 s of searching.
    EXPECT_FALSE(Run(3.0, [&] { return npc->CurrentControllerType() != Type::Smart; }));
    // The change is due after 0.5 s plus 3 s, at 3.5 s. The first run shows that it has not come
    // by 3 s, and this one allows until 4.5 s.
    EXPECT_TRUE(Run(1.5, [&] { return npc->CurrentControllerType() == Type::Simple; }));
    EXPECT_TRUE(smart->PersonalTargets().empty());
    // The controller can still be read because it went back to the pool and was not destroyed; it
    // must be left there uninitialized.
    EXPECT_FALSE(smart->IsInited);
}

TEST_F(DecisionTest, LeavingTheSightSensorNeverDropsThePlayer) {
    BaseNPC* npc = Npc(ActionType::Agressive, {0.f, 0.f, 0.f});
    auto* smart = dynamic_cast<SmartHumanoidController*>(npc->ChangeController(Type::Smart));
    ASSERT_NE(smart, nullptr);
    HitEntity* player = Dummy({0.f, 0.f, 10.f}, Faction::Player);
    // The tag is given in addition to the faction; the gangster below has neither and shows the
    // ordinary case.
    player->gameObject().SetTag("Player");
    HitEntity* gangster = Dummy({5.f, 0.f, 10.f}, Faction::Gang);
    const struct {
        const char* name;
        HitEntity* target;
        bool fromSightLine;
        bool stays;
    } cases[] = {
        {"the player leaving the sensor", player, true, true},
        {"the player forgotten otherwise", player, false, false},
        {"anyone else leaving the sensor", gangster, true, false},
    };
    // The order of the cases matters: the first leaves the player in the list, so the second adds
    // it while it is already there and must still end up without it. No frame runs in between, so
    // only these calls change the list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        smart->AddTarget(c.target, false);
        smart->RemoveTarget(c.target, c.fromSightLine);
        const auto& sighted = smart->TargetsInSight();
        const bool held = std::any_of(sighted.begin(), sighted.end(), [&](const auto& w) { return w.Get() == c.target; });
        EXPECT_EQ(held, c.stays);
    }
}

TEST_F(DecisionTest, TheSightSensorOffersWhatComesIntoReachAndDropsWhatLeavesExceptThePlayer) {
    BaseNPC* npc = Npc(ActionType::Agressive, {0.f, 0.f, 0.f});
    // Replaces the Smart template before the first change to it, which is when the controller is
    // taken from the template.
    npc->Controllers[1].Controller = Templates::Get("TestSmartSighted");
    auto* smart = dynamic_cast<SmartHumanoidController*>(npc->ChangeController(Type::Smart));
    ASSERT_NE(smart, nullptr);
    // With a radius of 20, the gangster at 10 m, the officer at 5 m and the player at 8 m are all
    // in reach, and only the one at 35 m is not. The officer can thus be left out only for being a
    // friend.
    HitEntity* gangster = Dummy({0.f, 0.f, 10.f}, Faction::Gang);
    HitEntity* officer = Dummy({3.f, 0.f, 4.f}, Faction::Police);  // friendly with a civilian
    HitEntity* farAway = Dummy({0.f, 0.f, 35.f}, Faction::Gang);
    HitEntity* player = Dummy({-8.f, 0.f, 0.f}, Faction::Player);
    player->gameObject().SetTag("Player");
    Run(0.1);  // the first look comes with the first step
    const auto& sighted = smart->TargetsInSight();
    EXPECT_TRUE(Holds(sighted, gangster));
    EXPECT_TRUE(Holds(sighted, player));
    EXPECT_FALSE(Holds(sighted, officer));
    EXPECT_FALSE(Holds(sighted, farAway));
    EXPECT_FALSE(Holds(sighted, npc->StatusNpc.Get()));
    // Being seen is not enough to become a personal target; those come from an alarm or a direct
    // call.
    EXPECT_TRUE(smart->PersonalTargets().empty());

    // Out of reach the others leave the sight lists, the player stays; the far one comes close.
    gangster->transform().SetPosition({0.f, 0.f, 40.f});
    player->transform().SetPosition({-40.f, 0.f, 0.f});
    farAway->transform().SetPosition({0.f, 0.f, 12.f});
    Run(0.5);
    EXPECT_FALSE(Holds(smart->TargetsInSight(), gangster));
    EXPECT_TRUE(Holds(smart->TargetsInSight(), player));
    EXPECT_TRUE(Holds(smart->TargetsInSight(), farAway));

    // Back from the pool the next fighter sees afresh what stands around it.
    npc->ChangeController(Type::Simple);
    auto* again = dynamic_cast<SmartHumanoidController*>(npc->ChangeController(Type::Smart));
    // The pool hands back the same controller, so anything it or its sensor remembered would show
    // up here.
    ASSERT_EQ(again, smart);
    EXPECT_TRUE(smart->TargetsInSight().empty());
    Run(0.1);
    // This target has not moved since it was last reported. It is offered again only if the sensor
    // has also forgotten what it had already seen.
    EXPECT_TRUE(Holds(smart->TargetsInSight(), farAway));
}

TEST_F(DecisionTest, AFighterCallsOutOnSightingItsFoeAttackingAndRunningAway) {
    using Phrase = Game::Enemy::TalkingObject::PhraseType;
    // The distance separates the first two cases: the same aggressive fighter raises the alarm at
    // 30 m but attacks at 2 m.
    const struct {
        const char* name;
        ActionType action;
        float distance;
        Phrase said;
    } cases[] = {
        {"a foe out of reach", ActionType::Agressive, 30.f, Phrase::Alarm},
        {"a foe within reach", ActionType::Agressive, 2.f, Phrase::Attack},
        {"running away", ActionType::Coward, 10.f, Phrase::RunOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BaseNPC* npc = Npc(c.action, {0.f, 0.f, 0.f});
        auto* source = npc->gameObject().AddComponent<engine::AudioSource>();
        auto* voice = npc->gameObject().AddComponent<Game::Enemy::TalkingObject>();
        voice->audioSource = source;
        // A silent clip of 800 samples at 8000 per second, which is 0.1 s and so over well within
        // the 0.3 s that the case runs.
        const auto clip = engine::AudioClip::FromFloats("say", 8000, std::vector<float>(800, 0.f));
        for (Phrase p : {Phrase::Alarm, Phrase::RunOut, Phrase::Attack}) voice->Phrases.push_back({p, {clip}, 1.f});
        npc->NPCPhrases = voice;
        HitEntity* enemy = Dummy({0.f, 0.f, c.distance}, Faction::Gang);
        // Read before the alarm, since the phrase may already be spoken in that call. The
        // difference must be one for the expected phrase and zero for the other two, so a repeated
        // call fails as well.
        const int before[] = {voice->Spoken(Phrase::Alarm), voice->Spoken(Phrase::RunOut), voice->Spoken(Phrase::Attack)};
        npc->OnAlarm(enemy);
        Run(0.3);
        const int after[] = {voice->Spoken(Phrase::Alarm), voice->Spoken(Phrase::RunOut), voice->Spoken(Phrase::Attack)};
        const Phrase kinds[] = {Phrase::Alarm, Phrase::RunOut, Phrase::Attack};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i] - before[i], kinds[i] == c.said ? 1 : 0);
        World::Get().DestroyImmediate(&npc->gameObject());
        // The enemy goes too, or the next fighter would share the world with a second foe at
        // another distance.
        World::Get().DestroyImmediate(&enemy->gameObject());
    }
}

// The game's own people: the mannequin with its locomotion, animator and weapon case.
class ArmedFightTest : public FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        // The static makes the registration run once for the whole process, although SetUp runs
        // before each test.
        static const bool registered = [] {
            content::combat::RegisterCombatTemplates();
            content::people::RegisterPeopleTemplates();
            return true;
        }();
        (void)registered;
        auto* ground = GameObject::Create("Ground");
        ground->SetLayer(engine::PhysicsLayer::Terrain);
        // The box is 1 m high and centred at -0.5, so its top lies at height 0, where the
        // characters are placed.
        ground->transform().SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<engine::BoxCollider>(Vec3(200.f, 1.f, 200.f));
        World::Get().Frame(0);
    }
    BaseNPC* Officer(const Vec3& at) {
        BaseNPC* npc = pool->GetFromPool<BaseNPC>(Templates::Get(content::people::kOfficerTemplate), at);
        Run(0.1);  // settles on the ground
        return npc;
    }
    // Starts a fight without waiting for sight or an alarm. The result is null if the change to
    // the Smart controller fails, so the callers check it.
    SmartHumanoidController* Fight(BaseNPC* npc, HitEntity* target) {
        auto* smart = dynamic_cast<SmartHumanoidController*>(npc->ChangeController(Type::Smart));
        if (smart) smart->AddPersonalTarget(target);
        return smart;
    }
    // Leaves out the height, so small differences in how the bodies stand on the ground do not
    // count.
    static float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(ArmedFightTest, AnOfficerWithAPistolWalksIntoRangeAndHitsItsTarget) {
    BaseNPC* officer = Officer({0.f, 0.f, 0.f});
    HitEntity* target = Dummy({0.f, 0.f, 26.f}, Faction::Gang);
    SmartHumanoidController* smart = Fight(officer, target);
    ASSERT_NE(smart, nullptr);
    auto* weapons = smart->WeaponController.Get();
    ASSERT_NE(weapons, nullptr);
    // The officer must start with the pistol in hand; the same check at the end shows that it did
    // not change weapons on the way.
    ASSERT_NE(dynamic_cast<Game::Weapons::RangedWeapon*>(weapons->CurrentWeapon()), nullptr);
    const float start = target->Health.Current;

    EXPECT_TRUE(Run(12.0, [&] { return target->Health.Current < start; }));
    // Run stopped in the frame of the first hit, so this is the distance the shot was fired from,
    // give or take a step. From 26 m it must have shrunk to between 8 and 15.5 m.
    const float distance = FlatDistance(officer->transform().Position(), target->transform().Position());
    // It came closer, and shot from its firing distance rather than walking up to the target.
    EXPECT_LT(distance, 15.5f);
    EXPECT_GT(distance, 8.f);
    EXPECT_NE(dynamic_cast<Game::Weapons::RangedWeapon*>(weapons->CurrentWeapon()), nullptr);
}

TEST_F(ArmedFightTest, AnOfficerChasesATargetOnTheRoadToTheKerbAndShootsFromThere) {
    // The walkable mesh ends at x = 0, where the road (ground, but no mesh) begins.
    engine::NavMesh::Install(std::make_unique<engine::DetourNavMesh>());
    auto* pavement = GameObject::Create("Pavement");
    pavement->SetLayer(engine::PhysicsLayer::Terrain);
    // A 60 m wide box centred at -30 reaches from -60 to 0. The ground from SetUp lies on both
    // sides, but only this box is given to the mesh.
    pavement->transform().SetPosition({-30.f, -0.5f, 0.f});
    pavement->AddComponent<engine::BoxCollider>(Vec3(60.f, 1.f, 60.f));
    engine::NavMesh& mesh = engine::NavMesh::Get();
    mesh.AddStaticGeometry(*pavement);
    mesh.UpdateAround({-30.f, 0.f, 0.f}, 50.f);
    // Bakes at once, so the officer does not start out on an unfinished mesh.
    mesh.BakeNow();

    BaseNPC* officer = Officer({-40.f, 0.f, 0.f});
    // The target stands 7 m beyond the edge of the mesh. It cannot be reached on foot, but from
    // the kerb it is well within firing distance.
    HitEntity* target = Dummy({7.f, 0.f, 0.f}, Faction::Gang);
    SmartHumanoidController* smart = Fight(officer, target);
    ASSERT_NE(smart, nullptr);
    const float start = target->Health.Current;
    EXPECT_TRUE(Run(15.0, [&] { return target->Health.Current < start; }));
    EXPECT_LT(FlatDistance(officer->transform().Position(), target->transform().Position()), 15.5f);
    EXPECT_LT(officer->transform().Position().x, 0.5f);  // stayed on the pavement
}

TEST_F(ArmedFightTest, WithoutAmmunitionTheOfficerFightsWithItsFists) {
    BaseNPC* officer = Officer({0.f, 0.f, 0.f});
    HitEntity* target = Dummy({0.f, 0.f, 8.f}, Faction::Gang);
    SmartHumanoidController* smart = Fight(officer, target);
    ASSERT_NE(smart, nullptr);
    auto* pistol = dynamic_cast<Game::Weapons::RangedWeapon*>(smart->WeaponController->CurrentWeapon());
    ASSERT_NE(pistol, nullptr);
    // Both counts must go: with rounds left in reserve the officer could reload and keep the
    // pistol.
    pistol->AmmoOutOfCartridgeCount = 0;
    pistol->ammoInCartridgeCount = 0;
    const float start = target->Health.Current;

    EXPECT_TRUE(Run(10.0, [&] { return target->Health.Current < start; }));
    EXPECT_NE(dynamic_cast<Game::Weapons::MeleeWeapon*>(smart->WeaponController->CurrentWeapon()), nullptr);
    EXPECT_FLOAT_EQ(smart->AttackDistance(), smart->MeleeAttackDistance);
    // It began 8 m away, so it must have walked up to its target; the pistol is empty, so the lost
    // health comes from a blow.
    EXPECT_LT(FlatDistance(officer->transform().Position(), target->transform().Position()), 3.4f);
}

TEST_F(ArmedFightTest, AFriendInTheLineOfFireMakesTheOfficerSidestepInsteadOfShooting) {
    BaseNPC* officer = Officer({0.f, 0.f, 0.f});
    HitEntity* target = Dummy({0.f, 0.f, 12.f}, Faction::Gang);
    // A passer-by the police protect, straight between them.
    HitEntity* passerBy = Dummy({0.f, 0.f, 5.f}, Faction::Civilian);
    SmartHumanoidController* smart = Fight(officer, target);
    ASSERT_NE(smart, nullptr);
    const float start = target->Health.Current;
    // Ends in the first frame in which the sidestep timer is running. The health checks that
    // follow therefore show that no shot hit anyone before the officer gave way.
    EXPECT_TRUE(Run(4.0, [&] { return smart->StrafeTimer() > 0.f; }));
    EXPECT_LE(smart->StrafeTimer(), SmartHumanoidController::StrafeTime);
    EXPECT_FLOAT_EQ(passerBy->Health.Current, passerBy->Health.Max);
    EXPECT_FLOAT_EQ(target->Health.Current, start);
}

TEST_F(ArmedFightTest, TheNextOfficerFromThePoolStartsWithTheTemplatesAmmunition) {
    // At 60 m the target is far out of firing range, so no rounds are spent by shooting while the
    // counts are compared.
    HitEntity* target = Dummy({0.f, 0.f, 60.f}, Faction::Gang);
    // Asks the controller each time, since the second officer may carry another pistol object than
    // the first.
    auto pistolOf = [](SmartHumanoidController* smart) {
        return dynamic_cast<Game::Weapons::RangedWeapon*>(smart->WeaponController->CurrentWeapon());
    };
    BaseNPC* first = Officer({0.f, 0.f, 0.f});
    Game::Weapons::RangedWeapon* pistol = pistolOf(Fight(first, target));
    ASSERT_NE(pistol, nullptr);
    const int full = pistol->AmmoCount();
    EXPECT_GT(full, 0);
    // Leaves one round in the cartridge and none in reserve, so a pistol that came back from the
    // pool unrestored would be noticed.
    pistol->AmmoOutOfCartridgeCount = 0;
    pistol->ammoInCartridgeCount = 1;
    pool->ReturnToPool(&first->gameObject());

    BaseNPC* second = Officer({0.f, 0.f, 0.f});
    SmartHumanoidController* smart = Fight(second, target);
    ASSERT_NE(smart, nullptr);
    ASSERT_NE(pistolOf(smart), nullptr);
    EXPECT_EQ(pistolOf(smart)->AmmoCount(), full);
}

TEST_F(ArmedFightTest, ADriverPulledOutOfItsCarStandsUntilTheGetOutIsNearlyOver) {
    BaseNPC* officer = Officer({0.f, 0.f, 0.f});
    auto* smart = dynamic_cast<SmartHumanoidController*>(officer->ChangeController(Type::Smart));
    ASSERT_NE(smart, nullptr);
    Game::Enemy::SmartHumanoidAnimationController* anim = smart->AnimationController.Get();
    ASSERT_NE(anim, nullptr);
    engine::Animator* animator = anim->BodyAnimator();
    ASSERT_NE(animator, nullptr);
    // One clip length serves as the measure for both ways of getting out, so the waits below
    // follow the clip if it is changed.
    const float length = content::clips::GetOutCar()->length;

    // Stepping out of its own accord it may move at once.
    anim->StartInCar(0, false, false);
    Run(0.2);  // past the cross-fade
    EXPECT_FALSE(anim->CantMove());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("GetOutCar"));
    // Lets the first exit play to its end, so that the pull-out starts as a new entry and not in
    // the middle of the old one.
    Run(length + 0.3);

    // Pulled out, it stands until 0.9 of the clip has played.
    anim->StartInCar(0, true, false);
    Run(0.2);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("ForceGetOut"));
    EXPECT_TRUE(anim->CantMove());
    // With a clip of 2 s, for example, the limit of 0.9 lies at 1.8 s. This wait ends at 0.2 + 1.3
    // = 1.5 s, still standing, and the next one at 1.9 s, free to move.
    Run(length * 0.65);
    EXPECT_TRUE(anim->CantMove());
    Run(length * 0.2);
    EXPECT_FALSE(anim->CantMove());
    // Once per entry: set again in the same pull-out, it stays until the next one.
    animator->SetBool("ForceGet", true);
    Run(0.05);
    // CantMove follows the ForceGet flag. The clip is already past 0.9, but the flag has been
    // cleared once in this entry, so the one set by hand must remain.
    EXPECT_TRUE(anim->CantMove());
}

}  // namespace
