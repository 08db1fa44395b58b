// The super kick and the ground smash on real physics, with the city's own people: the kick's
// conditions, its kill credits, the push that ignores mass, and the smash's blast at the feet.
#include "combat/BaseNPC.h"
#include "combat/Explosion.h"
#include "combat/FactionsManager.h"
#include "combat/HumanoidStatusNPC.h"
#include "combat/WeaponNameList.h"
#include "content/people/PeopleContent.h"
#include "core/PoolManager.h"
#include "core/PseudoDynamicObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Templates.h"
#include "player/SuperKick.h"
#include "tests/player/climb/ClimbFixture.h"

#include <cmath>

namespace climbtest {
namespace {

using Game::Enemy::BaseNPC;
using Game::Enemy::HumanoidStatusNPC;
using Game::Shop::WeaponNameList;

// Runs blows against bodies placed in front of the hero, along +z, and checks what they did to
// them. Setup builds the street, makes sure a pool and a factions manager exist, then spawns the
// hero and looks up its kick, so the helpers can rely on all of these. The kick tests put a target
// within reach, set the stamina, step the physics around the press and read health, credit or
// velocity. The smash and the robot check go through the hero's controller instead.
class Kick : public ClimbFixture {
protected:
    void SetUp() override {
        ClimbFixture::SetUp();
        // A function-local static runs its initialiser once per process, while setup runs before
        // each test and again for each row of the credit test. The templates therefore have to
        // outlast the scene they were registered in.
        static const bool registered = [] {
            content::people::RegisterPeople();
            engine::Templates::Register("TestSmashBlast", [](engine::GameObject& root) {
                // A range of 4 covers the person the smash test places at 2.
                root.AddComponent<Game::Effects::Explosion>()->ExplosionRange = 4.f;
            });
            return true;
        }();
        (void)registered;
        pool = PoolManager::FindInstance();
        // An existing pool is reused; a second one is made only when none is found.
        if (!pool) pool = engine::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        if (!Game::Factions::FactionsManager::TryInstance())
            engine::GameObject::Create("FactionsManager")->AddComponent<Game::Factions::FactionsManager>();
        Spawn();
        kick = hero->GetComponentInChildren<SuperKick>();
        ASSERT_NE(kick, nullptr);
    }
    HumanoidStatusNPC* Person(const Vec3& at) {
        // The half turn makes the civilian face the hero, who looks along +z.
        BaseNPC* npc = pool->GetFromPool<BaseNPC>(engine::Templates::Get(content::people::kCivilianTemplate), at,
                                                 engine::math::Euler(0, 180, 0));
        // Null means either that the pool gave nothing or that the status is of another type, so
        // the tests assert the result before using it.
        return npc ? dynamic_cast<HumanoidStatusNPC*>(npc->StatusNpc.Get()) : nullptr;
    }
    // Presses the kick and waits for the blow half a second later.
    bool KickNow() {
        // Ten steps let a freshly placed body enter the simulation. The 40 after the press are two
        // thirds of a second, enough for the blow at 30. The result says only that the kick
        // started, not that it hit.
        Frames(10);
        const bool kicked = kick->TryKick();
        Frames(40);
        return kicked;
    }
    PoolManager* pool = nullptr;
    SuperKick* kick = nullptr;
};

TEST_F(Kick, NeedsATargetWithinReachAndFiftyStamina) {
    EXPECT_FALSE(KickNow()) << "nothing in front";
    HumanoidStatusNPC* p = Person({0, 0.05f, 1.4f});
    ASSERT_NE(p, nullptr);
    hero->stats.stamina.Current = 49;
    EXPECT_FALSE(KickNow()) << "49 stamina";
    hero->stats.stamina.Current = 50;
    // This also shows that a refused press starts no cooldown: the first refusal was 100 steps
    // ago, about 1.7 seconds, well inside the three seconds.
    EXPECT_TRUE(KickNow());
    EXPECT_LT(hero->stats.stamina.Current, 5.f) << "the kick took its 50";
    // Refilled so that low stamina cannot be what refuses the next press, 40 steps after the last.
    hero->stats.stamina.Current = 100;
    EXPECT_FALSE(kick->TryKick()) << "three seconds before the next one";
}

TEST_F(Kick, AKillIsCreditedToTheKickOrThroughABodyPartToAnAbility) {
    const struct {
        const char* what;
        bool throughPart;
        float health;
        // The value expected in KilledByAbillity; -1 stands for no credit, as set before the blow.
        int credit;
    } cases[] = {
        {"killed on its own body", false, 80, static_cast<int>(WeaponNameList::SuperKick)},
        {"killed through a body part", true, 80, static_cast<int>(WeaponNameList::Ability)},
        {"survives the blow", false, 300, -1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh street each time: no ragdoll of the last case lying in the kick's reach.
        TearDown();
        // Renews pool, hero and kick, which would otherwise still refer to objects of the previous
        // case.
        SetUp();
        HumanoidStatusNPC* p = Person({0, 0.05f, 1.4f});
        ASSERT_NE(p, nullptr);
        p->Health.Max = p->Health.Current = k.health;
        // Cleared first, so that a value found afterwards comes from this blow and the survivor's
        // row can expect it untouched.
        p->KilledByAbillity = -1;
        engine::GameObject* part = nullptr;
        if (k.throughPart) {
            // Only the arm stands in the kick's reach.
            p->GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
            // Being a child of the person, the arm leads back to the one who is hurt, yet the kill
            // is credited to Ability and not to SuperKick.
            part = engine::GameObject::Create("Body.Arm", &p->transform());
            part->SetLayer(engine::PhysicsLayer::Character);
            part->transform().SetLocalPosition({0, 1.2f, 0});
            part->AddComponent<engine::BoxCollider>(Vec3{0.3f, 0.3f, 0.3f});
        }
        hero->stats.stamina.Current = 100;
        ASSERT_TRUE(KickNow());
        // The rows use 80 and 300, so the blow must take at least 80 and less than 300.
        EXPECT_EQ(p->Dead, k.health <= 100);
        EXPECT_EQ(p->KilledByAbillity, k.credit);
        if (!p->Dead) EXPECT_NE(p->CurrentRagdoll(), nullptr) << "down as a ragdoll";
    }
}

TEST_F(Kick, PushesEveryBodyAlikeWhateverItsMass) {
    float speeds[2];
    int i = 0;
    for (float mass : {2.f, 60.f}) {
        auto* box = engine::GameObject::Create("Crate");
        box->transform().SetPosition({0, 1.f, 1.4f});
        box->AddComponent<engine::BoxCollider>(Vec3{0.6f, 0.6f, 0.6f});
        box->AddComponent<engine::Rigidbody>()->SetMass(mass);
        hero->stats.stamina.Current = 100;
        // If the first press is refused, the comma expression waits 150 steps and presses again.
        // With the waits inside KickNow that is 200 steps between presses, about 3.3 seconds, past
        // the cooldown.
        ASSERT_TRUE(KickNow() || (Frames(150), KickNow()));
        const Vec3 v = box->GetComponent<engine::Rigidbody>()->Velocity();
        speeds[i++] = v.z;
        EXPECT_GT(v.z, 20.f) << "sent off along the hero's facing";
        engine::World::Get().Destroy(box);
        // Lets the cooldown run out before the second crate is kicked.
        Frames(150);
    }
    // The masses differ thirtyfold, so a push that depended on mass would miss this ten percent
    // margin by far.
    EXPECT_NEAR(speeds[0], speeds[1], 0.1f * speeds[0]);
}

TEST_F(Kick, AStreetPropComesLooseAndFlies) {
    auto* prop = engine::GameObject::Create("Bin");
    prop->SetLayer(engine::PhysicsLayer::SmallDynamic);
    prop->transform().SetPosition({0, 0.6f, 1.5f});
    prop->AddComponent<engine::BoxCollider>(Vec3{0.8f, 1.2f, 0.8f});
    auto* pdo = prop->AddComponent<PseudoDynamicObject>();
    ASSERT_TRUE(KickNow());
    // Asserted, because the next line reads the body of the loosened prop.
    ASSERT_TRUE(pdo->IsDynamic());
    EXPECT_GT(pdo->Body()->Velocity().z, 5.f);
}

TEST_F(Kick, TheSmashBlastsInFrontOfTheFeetAndSparesTheHero) {
    c->SmashPrefab = engine::Templates::Get("TestSmashBlast");
    // At 2 the person is well inside the blast, which is wide enough to reach back to the hero as
    // well; his unchanged health below shows that he is spared.
    HumanoidStatusNPC* p = Person({0, 0.05f, 2.f});
    ASSERT_NE(p, nullptr);
    const float before = p->Health.Current;
    const float heroBefore = hero->Health.Current;
    c->Smash();
    Frames(5);
    EXPECT_EQ(c->Smashes(), 1);
    EXPECT_LT(p->Health.Current, before);
    EXPECT_FLOAT_EQ(hero->Health.Current, heroBefore);
    // Nothing to blast without the template.
    c->SmashPrefab.Reset();
    c->Smash();
    EXPECT_EQ(c->Smashes(), 1);
}

TEST_F(Kick, ARobotInFrontKeepsThePunch) {
    EXPECT_FALSE(c->HasRobotInFront());
    auto* robot = engine::GameObject::Create("Robot");
    robot->SetTag("Robot");
    robot->transform().SetPosition({0, 1.f, 2.5f});
    robot->AddComponent<engine::BoxCollider>(Vec3{1, 2, 1});
    Frames(2);
    EXPECT_TRUE(c->HasRobotInFront());
    // The box is 1 deep, so its near face moves from 2 to 5.5, beyond the limit of 4.
    robot->transform().SetPosition({0, 1.f, 6.f});
    Frames(2);
    EXPECT_FALSE(c->HasRobotInFront()) << "farther than 4";
}

}  // namespace
}  // namespace climbtest
