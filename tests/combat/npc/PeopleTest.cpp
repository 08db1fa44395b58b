// The people of the city: a killed character leaves a ragdoll posed from its model and its body
// goes back to the pool; a pedestrian walks the sidewalk graph segment by segment and turns back
// when held up, by nothing moving it or by someone standing in its way.
#include "combat/BaseNPC.h"
#include "combat/DummyNPCSensor.h"
#include "combat/EffectDifferentiator.h"
#include "combat/Faction.h"
#include "combat/FactionsManager.h"
#include "combat/HumanoidStatusNPC.h"
#include "combat/NpcCensus.h"
#include "combat/PedestrianHumanoidController.h"
#include "combat/SmartHumanoidController.h"
#include "core/PoolManager.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "player/PlayerDieManager.h"
#include "tests/engine/prefs/PrefsFixture.h"
#include "vehicles/RoadPoint.h"
#include "vehicles/TrafficManager.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::GameObject;
using engine::Templates;
using engine::Vec3;
using engine::World;
using Game::Enemy::BaseNPC;
using Game::Enemy::HumanoidStatusNPC;
using Game::Enemy::NpcCensus;
using Game::Enemy::PedestrianHumanoidController;
using Game::Factions::Faction;
using Game::Traffic::RoadPoint;
using Type = BaseNPC::NPCControllerType;

namespace {

// The person and the ragdoll templates are both built by this one function, so the same bone path
// finds the same bone in either. The offsets are local: the spine sits 0.2 above hips that are 1
// up, so it starts at 1.2 above the root. With bodies, the bones start kinematic; the first test
// checks that the hips no longer are after a death.
void Rig(GameObject& root, bool withBodies) {
    auto* rig = GameObject::Create("metarig", &root.transform());
    auto* hips = GameObject::Create("mixamorig:Hips", &rig->transform());
    auto* spine = GameObject::Create("mixamorig:Spine", &hips->transform());
    hips->transform().SetLocalPosition({0.f, 1.f, 0.f});
    spine->transform().SetLocalPosition({0.f, 0.2f, 0.f});
    if (withBodies)
        for (GameObject* bone : {hips, spine}) bone->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
}

// Shared ground for the tests: an empty world holding a pool, a factions manager and a player,
// plus templates looked up by name. Bodies are taken with Take and time is moved on with Run, so a
// test in which neither Run nor Frame is called sees just what happens inside the calls it makes.
class PeopleTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        NpcCensus::Get().Reset();
        // The two controller templates used by TestPerson are registered ahead of it, because its
        // builder looks them up by name.
        Templates::Register("TestWalk", [](GameObject& root) { root.AddComponent<PedestrianHumanoidController>(); });
        Templates::Register("TestWatchfulWalk", [](GameObject& root) {
            root.AddComponent<Game::Enemy::DummyNPCSensor>();
            root.AddComponent<PedestrianHumanoidController>();
        });
        Templates::Register("TestFight",
                            [](GameObject& root) { root.AddComponent<Game::Enemy::SmartHumanoidController>(); });
        Templates::Register("TestRagdoll", [](GameObject& root) { Rig(root, true); });
        Templates::Register("TestPerson", [](GameObject& root) {
            // No rigidbodies on the living model's bones; those belong to the ragdoll's rig alone.
            Rig(root, false);
            auto* status = root.AddComponent<HumanoidStatusNPC>();
            status->Faction = Faction::Civilian;
            status->Ragdoll = "TestRagdoll";
            status->RagdollDestroyTime = 0.f;
            auto* npc = root.AddComponent<BaseNPC>();
            npc->StatusNpc = status;
            // The quiet type has to match an entry in the Controllers list below. The tests find
            // this controller current on a freshly taken body, and Smart current after a hit.
            npc->QuietControllerType = Type::Pedestrian;
            npc->Controllers.push_back({Type::Pedestrian, Templates::Get("TestWalk")});
            npc->Controllers.push_back({Type::Smart, Templates::Get("TestFight")});
        });
        pool = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        factions = GameObject::Create("FactionsManager")->AddComponent<Game::Factions::FactionsManager>();
        player = GameObject::Create("Player")->AddComponent<Game::Character::HitEntity>();
        player->Faction = Faction::Player;
        // A frame of zero length passes the new objects through the world once before the test
        // body starts, without asking for any time to go by.
        World::Get().Frame(0);
    }
    // The world goes first and the census is cleared after it, so whatever the removal of people
    // might still count does not reach the next test. The base fixture is taken down last, the
    // reverse of SetUp.
    void TearDown() override {
        World::Reset();
        NpcCensus::Get().Reset();
        PrefsFixture::TearDown();
    }
    // The result can be a body used before: after a death the first test gets the same object
    // again. Callers check for null before going on.
    BaseNPC* Take(const Vec3& at) { return pool->GetFromPool<BaseNPC>(Templates::Get("TestPerson"), at); }
    // Steps are whole frames of 1/50 s, so the time is rounded up: 0.15 s is 7.5 steps and runs 8.
    // The loop ends because Frame moves the clock; zero or negative seconds run no frame.
    void Run(double seconds) {
        const double until = engine::Time::Now() + seconds;
        while (engine::Time::Now() < until) World::Get().Frame(1.0 / 50.0);
    }

    // A sidewalk A - B - C with one lane; the traffic manager only computes the lane points.
    static void Sidewalk(RoadPoint& a, RoadPoint& b, RoadPoint& c, const Vec3& pa, const Vec3& pb, const Vec3& pc) {
        // The links below store the addresses of these points, so the caller's variables must stay
        // where they are for as long as a walker uses the path. Positions and links are filled in
        // before the manager is attached.
        a.Point = pa;
        b.Point = pb;
        c.Point = pc;
        a.LineCount = b.LineCount = c.LineCount = 1;
        a.RoadLinks = {{&b, 0.f}};
        // The middle point links both ways while the ends link just to it. A walker reaching B
        // from A therefore has one way on, to C, and one reaching it from C has just A.
        b.RoadLinks = {{&a, 0.f}, {&c, 0.f}};
        c.RoadLinks = {{&b, 0.f}};
        auto* trafficObject = GameObject::Create("TrafficManager");
        // Switched off before the component goes on, so the manager is never attached to an active
        // object.
        trafficObject->SetActive(false);
        trafficObject->AddComponent<Game::Traffic::TrafficManager>();
    }
    // Something standing on the given layer, a capsule or a box, possibly a trigger.
    static GameObject* Obstacle(const Vec3& at, int layer, bool box = false, bool trigger = false) {
        auto* go = GameObject::Create("Obstacle");
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        // The two branches give different pointer types, so one is cast to the common base for the
        // conditional to compile. The capsule is centred 0.9 up, half its 1.8 height, and so
        // stands on the given point; the box gets no offset, and the cases below raise it by 0.5
        // themselves.
        engine::Collider* c = box ? static_cast<engine::Collider*>(go->AddComponent<engine::BoxCollider>(Vec3(1.f)))
                                  : go->AddComponent<engine::CapsuleCollider>(0.3f, 1.8f, Vec3{0.f, 0.9f, 0.f});
        c->SetIsTrigger(trigger);
        return go;
    }

    // Owned by the world, not by the fixture. The test framework makes a new fixture object for
    // each test, so these start null and SetUp fills them.
    PoolManager* pool = nullptr;
    Game::Factions::FactionsManager* factions = nullptr;
    Game::Character::HitEntity* player = nullptr;
};

TEST_F(PeopleTest, AKilledCharacterLeavesARagdollPosedFromItsModelAndGoesBackToThePool) {
    BaseNPC* npc = Take({5.f, 0.f, 3.f});
    ASSERT_NE(npc, nullptr);
    // The static cast holds because the template stored a HumanoidStatusNPC in this field.
    auto* status = static_cast<HumanoidStatusNPC*>(npc->StatusNpc.Get());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(NpcCensus::Get().ActiveCount(), 1);
    // A pose the template does not have: the ragdoll must take it from the model.
    engine::Transform* hips = npc->transform().Find("metarig/mixamorig:Hips");
    engine::Transform* spine = npc->transform().Find("metarig/mixamorig:Hips/mixamorig:Spine");
    ASSERT_TRUE(hips && spine);
    // With unrotated parents and the root at (5, 0, 3), the hips land at (5.3, 0.4, 2.8) in the
    // world and the spine 0.2 above them. The template's own pose would put the hips at (5, 1, 3),
    // far outside the tolerance checked below.
    hips->SetLocalPosition({0.3f, 0.4f, -0.2f});
    spine->SetLocalRotation(engine::math::Euler(70.f, 0.f, 10.f));
    // World values are copied out before the death, since the model goes back to the pool with its
    // body and its transforms can no longer be relied on.
    const Vec3 hipsAt = hips->Position(), spineAt = spine->Position();
    const engine::Quat spineRot = spine->Rotation();
    const float standingBefore = factions->GetPlayerRelationsValue(Faction::Police);

    // No frame is run between this call and the checks, so the ragdoll, the census, the faction
    // standing and the return to the pool must all be done by the time it returns.
    status->Die(player);

    EXPECT_TRUE(status->Dead);
    EXPECT_FALSE(pool->IsInUse(&npc->gameObject()));
    EXPECT_EQ(NpcCensus::Get().ActiveCount(), 0);
    EXPECT_EQ(NpcCensus::Get().killed, 1);
    EXPECT_EQ(NpcCensus::Get().ragdolls, 1);
    // Struck and killed by the player: both are crimes.
    EXPECT_LT(factions->GetPlayerRelationsValue(Faction::Police), standingBefore);
    // The body forgot it on its way back to the pool; it lies in the world.
    EXPECT_EQ(status->CurrentRagdoll(), nullptr);
    // The spawned copy carries its template's name with "(Clone)" added.
    GameObject* ragdoll = GameObject::Find("TestRagdoll(Clone)");
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_TRUE(ragdoll->ActiveInHierarchy());
    engine::Transform* rHips = ragdoll->transform().Find("metarig/mixamorig:Hips");
    engine::Transform* rSpine = ragdoll->transform().Find("metarig/mixamorig:Hips/mixamorig:Spine");
    ASSERT_TRUE(rHips && rSpine);
    EXPECT_LT(glm::length(rHips->Position() - hipsAt), 1e-4f);
    EXPECT_LT(glm::length(rSpine->Position() - spineAt), 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 0.9999 allows a difference of about 1.6 degrees.
    EXPECT_GT(std::fabs(glm::dot(rSpine->Rotation(), spineRot)), 0.9999f);
    EXPECT_EQ(rHips->gameObject().Layer(), engine::PhysicsLayer::SmallDynamic);
    EXPECT_FALSE(rHips->gameObject().GetComponent<engine::Rigidbody>()->IsKinematic());

    // Taken again, the body is whole and walks on; the ragdoll lies on by itself.
    BaseNPC* again = Take({0.f, 0.f, 0.f});
    // Being the same object is what lets the status pointer taken earlier serve for the checks
    // below and for the second death.
    ASSERT_EQ(again, npc);
    EXPECT_FALSE(status->Dead);
    EXPECT_EQ(status->CurrentRagdoll(), nullptr);
    EXPECT_EQ(again->CurrentControllerType(), Type::Pedestrian);
    EXPECT_TRUE(ragdoll->Alive());
    // A second death is a second ragdoll, a second kill.
    status->Die(player);
    EXPECT_EQ(NpcCensus::Get().killed, 2);
    EXPECT_EQ(NpcCensus::Get().ragdolls, 2);
}

TEST_F(PeopleTest, ABodyThatStaysDownLiesAsTheRagdollOfWhatKilledIt) {
    using Game::Character::DamageType;
    Templates::Register("TestBurntRagdoll", [](GameObject& root) { Rig(root, true); });
    auto* deaths = GameObject::Create("PlayerDieManager")->AddComponent<Game::Character::PlayerDieManager>();
    // The water entry names a template that is never registered, to force the fall back to the
    // person's own ragdoll.
    deaths->RagdolChangers = {{DamageType::Explosion, "TestBurntRagdoll"}, {DamageType::Water, "NoSuchRagdoll"}};
    const struct {
        const char* name;
        DamageType type;
        bool killed;
        const char* ragdoll;
    } cases[] = {
        {"killed by a blast", DamageType::Explosion, true, "TestBurntRagdoll"},
        {"killed by a bullet", DamageType::Bullet, true, "TestRagdoll"},
        {"knocked down by a blast", DamageType::Explosion, false, "TestRagdoll"},
        {"drowned, its special ragdoll missing", DamageType::Water, true, "TestRagdoll"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BaseNPC* npc = Take({0.f, 0.f, 0.f});
        ASSERT_NE(npc, nullptr);
        auto* status = static_cast<HumanoidStatusNPC*>(npc->StatusNpc.Get());
        // 1000 is enough damage to kill and 1 leaves the person alive, so the same call serves
        // both kinds of case.
        status->OnHit(c.type, player, c.killed ? 1000.f : 1.f, Vec3{0.f, 1.f, 0.f}, Vec3{0.f, 0.f, 1.f}, 0.f);
        // A survivor is put down by hand. It gets the plain ragdoll even though a blast has an
        // entry in the list, because that list counts for deaths.
        if (!c.killed) status->ReplaceOnRagdoll(true, c.type);
        EXPECT_EQ(status->DummyRagdoll(), c.ragdoll);
        // Just the survivor is handed back here; a killed one returns to the pool as part of
        // dying.
        if (!c.killed) pool->ReturnToPool(&npc->gameObject());
    }
}

TEST_F(PeopleTest, ABodyFelledByAPowerShowsThatPowersMarkOnItsSpecialRagdoll) {
    using Game::Character::DamageType;
    using Game::Weapons::EffectDifferentiator;
    Templates::Register("TestPowerRagdoll", [](GameObject& root) {
        Rig(root, true);
        auto* look = root.AddComponent<EffectDifferentiator>();
        // The order matters: the position in this list is the number the cases below expect, 0 for
        // Fire up to 3 for Bubble. They start switched off, so one that is on was switched on by
        // the death.
        for (const char* name : {"Fire", "Net", "Ballon", "Bubble"}) {
            auto* e = GameObject::Create(name, &root.transform());
            e->SetActive(false);
            look->effects.emplace_back(e);
        }
        // What a popped balloon leaves behind.
        auto* parting = GameObject::Create("Parting", &root.transform());
        parting->SetActive(false);
        look->DisableEffects.emplace_back(parting);
    });
    auto* deaths = GameObject::Create("PlayerDieManager")->AddComponent<Game::Character::PlayerDieManager>();
    // Five damage types share one ragdoll, so a difference between the cases comes from the effect
    // shown and not from the template.
    for (DamageType t : {DamageType::Energy, DamageType::Net, DamageType::Ballon, DamageType::Bubble, DamageType::Flank})
        deaths->RagdolChangers.push_back({t, "TestPowerRagdoll"});
    const struct {
        DamageType type;
        // With -1 no index from 0 to 3 matches, so the check demands that all four effects be off.
        // Flank is that case: it has a special ragdoll but no mark.
        int shown;  // the effect seen, -1 for none
        bool parts;
    } cases[] = {
        {DamageType::Energy, 0, false}, {DamageType::Net, 1, false}, {DamageType::Ballon, 2, true},
        {DamageType::Bubble, 3, true},  {DamageType::Flank, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        BaseNPC* npc = Take({0.f, 0.f, 0.f});
        ASSERT_NE(npc, nullptr);
        auto* status = static_cast<HumanoidStatusNPC*>(npc->StatusNpc.Get());
        status->OnHit(c.type, player, 1000.f, Vec3{0.f, 1.f, 0.f}, Vec3{0.f}, 0.f);
        EffectDifferentiator* look = nullptr;
        // Ragdolls put away in earlier rounds may still exist, so the active one is picked. Each
        // round returns its ragdoll to the pool below, which keeps that choice clear.
        for (auto* d : engine::FindObjectsOfType<EffectDifferentiator>())
            if (d->gameObject().ActiveInHierarchy()) look = d;
        ASSERT_NE(look, nullptr);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(look->effects[size_t(i)]->ActiveSelf(), i == c.shown) << i;
        // Fetched before the return to the pool, because for a balloon or a bubble the return
        // detaches this object from the ragdoll.
        GameObject* parting = look->DisableEffects.front().Get();
        ASSERT_NE(parting, nullptr);
        // Back to the pool: the marks are put away, a balloon or a bubble leaves its parting one.
        pool->ReturnToPool(&look->gameObject());
        for (const auto& e : look->effects) EXPECT_FALSE(e->ActiveSelf());
        EXPECT_EQ(parting->ActiveSelf(), c.parts);
        // Left behind means switched on and without a parent, so it stays visible while the
        // ragdoll is put away. In the other cases it must still be off and attached.
        EXPECT_EQ(parting->transform().Parent() == nullptr, c.parts);
        if (c.parts) {
            // The next use has a parting effect of its own again.
            parting->transform().SetParent(&look->transform());
            // Bubble is followed by Flank, which expects the parting effect off and still
            // attached, so both are put back here.
            parting->SetActive(false);
        }
    }
}

TEST_F(PeopleTest, APedestrianWalksTheSidewalkGraphAndTurnsBackWhenHeldUp) {
    RoadPoint a, b, c;
    // The path has a corner: 20 along x from A to B, then 20 along z to C. The ends are far enough
    // apart for the distance limit of 2 to tell which one the walker is heading for.
    Sidewalk(a, b, c, {0.f, 0.f, 0.f}, {20.f, 0.f, 0.f}, {20.f, 0.f, 20.f});

    BaseNPC* npc = Take({0.f, 0.f, 0.f});
    ASSERT_NE(npc, nullptr);
    // The dynamic cast gives null if the body came out with another kind of controller, and the
    // next line stops the test then.
    auto* walker = dynamic_cast<PedestrianHumanoidController*>(npc->CurrentController());
    ASSERT_NE(walker, nullptr);
    walker->InitPedestrianPath(&a, &b, 1);
    // Heading for B's end of the lane, beside the graph line.
    EXPECT_LT(glm::length(walker->MovePoint() - b.Point), 2.f);
    EXPECT_GT(glm::length(walker->MovePoint() - a.Point), 15.f);

    // There: the next segment goes on to C, never straight back.
    npc->transform().SetPosition(walker->MovePoint());
    // Nothing moves the body here, so it was put at its goal by hand; these 30 or so frames give
    // the walker time to notice that it has arrived.
    Run(0.6);
    EXPECT_EQ(walker->FromPoint(), &b);
    EXPECT_EQ(walker->ToPoint(), &c);
    EXPECT_LT(glm::length(walker->MovePoint() - c.Point), 2.f);

    // Not moving (no locomotion here): held up for more than 4 s it turns back, finds itself at
    // B again and goes on the only other way, back to A.
    Run(3.0);
    // At most about 3.6 s have gone by since the arrival, still under the 4 s limit, so it must
    // not have turned yet.
    EXPECT_EQ(walker->ToPoint(), &c);
    // This brings the total to about 5.6 s: past the first limit but short of the 8 s at which a
    // second turn could come, so exactly one is seen.
    Run(2.0);
    EXPECT_EQ(walker->FromPoint(), &b);
    EXPECT_EQ(walker->ToPoint(), &a);
    EXPECT_LT(glm::length(walker->MovePoint() - a.Point), 2.f);

    // A hit makes it fight, and the walker is torn down.
    npc->StatusNpc->OnHit(Game::Character::DamageType::MeleeHit, player, 1.f, Vec3{0.f}, Vec3{0.f}, 0.f);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Smart);
    EXPECT_FALSE(walker->IsInited);
}

TEST_F(PeopleTest, TheWayAheadIsHeldUpByPeopleAndVehiclesInFrontUntilASecondAfterTheLastContact) {
    namespace L = engine::PhysicsLayer;
    const struct {
        const char* name;
        Vec3 at;
        int layer;
        bool box, trigger, blocks;
    } cases[] = {
        {"a person in front", {0.f, 0.f, 0.8f}, L::Character, false, false, true},
        {"a vehicle in front", {0.f, 0.5f, 1.2f}, L::BigDynamic, true, false, true},
        {"a person beside", {1.2f, 0.f, 0.f}, L::Character, false, false, false},
        {"a person behind", {0.f, 0.f, -0.8f}, L::Character, false, false, false},
        {"a wall in front", {0.f, 0.5f, 1.2f}, L::SimpleStaticObject, true, false, false},
        {"a trigger in front", {0.f, 0.f, 0.8f}, L::Character, false, true, false},
    };
    // Created without a position, the walker stands at the origin, so the places in the table are
    // also offsets from it, with +z ahead. It has no collider yet.
    auto* sensor = GameObject::Create("Walker")->AddComponent<Game::Enemy::DummyNPCSensor>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* obstacle = Obstacle(c.at, c.layer, c.box, c.trigger);
        EXPECT_EQ(sensor->Probe(), c.blocks);
        // Removed at once, so that the obstacle of one case cannot be found by the probe of the
        // next.
        World::Get().DestroyImmediate(obstacle);
    }
    // The walker's own body does not hold it up.
    sensor->gameObject().AddComponent<engine::CapsuleCollider>(0.3f, 1.8f, Vec3{0.f, 0.9f, 0.f});
    // The layer is the one that blocks in the first case, so the sensor has to tell its own
    // collider apart from other people's by something other than the layer.
    sensor->gameObject().SetLayer(L::Character);
    EXPECT_FALSE(sensor->Probe());

    // From here CanMove is asked instead of Probe: it remembers the last contact, where Probe
    // answers for the moment. One frame makes the contact, then the obstacle goes. About 0.9 s
    // later the way is still held, and past 1.05 s it is free.
    GameObject* obstacle = Obstacle({0.f, 0.f, 0.8f}, L::Character);
    World::Get().Frame(1.0 / 50.0);
    EXPECT_FALSE(sensor->CanMove());
    World::Get().DestroyImmediate(obstacle);
    Run(0.9);
    EXPECT_FALSE(sensor->CanMove());
    Run(0.15);
    EXPECT_TRUE(sensor->CanMove());
}

TEST_F(PeopleTest, AWalkerWithSomeoneStandingInItsWayWaitsAndTurnsBackAfterFourSeconds) {
    RoadPoint a, b, c;
    Sidewalk(a, b, c, {0.f, 0.f, -20.f}, {0.f, 0.f, 0.f}, {0.f, 0.f, 20.f});
    // This person needs a template of its own because the walk in TestPerson has no sensor. It has
    // neither rig nor fighting controller, as nobody hits it here.
    Templates::Register("TestWatchfulPerson", [](GameObject& root) {
        auto* status = root.AddComponent<HumanoidStatusNPC>();
        status->Faction = Faction::Civilian;
        auto* npc = root.AddComponent<BaseNPC>();
        npc->StatusNpc = status;
        npc->QuietControllerType = Type::Pedestrian;
        npc->Controllers.push_back({Type::Pedestrian, Templates::Get("TestWatchfulWalk")});
    });
    BaseNPC* npc = pool->GetFromPool<BaseNPC>(Templates::Get("TestWatchfulPerson"), Vec3{0.f});
    ASSERT_NE(npc, nullptr);
    auto* walker = dynamic_cast<PedestrianHumanoidController*>(npc->CurrentController());
    ASSERT_NE(walker, nullptr);
    walker->InitPedestrianPath(&a, &b, 1);
    // At the end of its segment, facing on along the sidewalk, with someone standing right there.
    npc->transform().SetPosition(walker->MovePoint());
    // The offset is that of the person in front in the sensor test. The points run straight along
    // z, so ahead of the walker is also the way on to C.
    Obstacle(walker->MovePoint() + Vec3{0.f, 0.f, 0.8f}, engine::PhysicsLayer::Character);
    // A free walker moves on to its next segment within 0.6 s of arriving, as the graph test
    // shows. This one is still on A to B after 3.5 s because the way is blocked.
    Run(3.5);
    EXPECT_FALSE(walker->WayAheadFree());
    EXPECT_EQ(walker->FromPoint(), &a);
    EXPECT_EQ(walker->ToPoint(), &b);
    // Now 5 s in all, past the 4 s limit: the same segment is walked the other way, and C is not
    // chosen although B links to it.
    Run(1.5);
    EXPECT_EQ(walker->FromPoint(), &b);
    EXPECT_EQ(walker->ToPoint(), &a);
}

}  // namespace
