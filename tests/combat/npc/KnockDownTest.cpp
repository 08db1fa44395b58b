// The people of the city knocked down and getting up: the knock rules, the speed check, the
// ragdoll that gets up where its hips came to rest (and falls again when hit meanwhile), hits on
// a lying body, a ragdoll that stays whole under hard hits, the loot a killed character drops,
// and the voice clips people of one voice share. On the game's own people and ragdolls.
#include "combat/BaseNPC.h"
#include "combat/EntityManager.h"
#include "combat/FactionsManager.h"
#include "combat/HumanoidStatusNPC.h"
#include "combat/NpcCensus.h"
#include "combat/RagdollDamageReciever.h"
#include "combat/RagdollDrowning.h"
#include "combat/RagdollStatus.h"
#include "combat/RagdollWakeUper.h"
#include "combat/TalkingObject.h"
#include "content/Mannequin.h"
#include "content/people/PeopleContent.h"
#include "core/PoolManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "missions/HealthPickup.h"
#include "missions/BulletsPickup.h"
#include "missions/MoneyPickup.h"
#include "missions/PickUpManager.h"
#include "player/Human.h"
#include "player/Player.h"
#include "tests/combat/npc/CityPeopleFixture.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using engine::World;
using Game::Character::CollisionRecord;
using Game::Character::DamageType;
using Game::Enemy::BaseNPC;
using Game::Enemy::HumanoidStatusNPC;
using Game::Enemy::NpcCensus;
using Game::Enemy::RagdollState;
using Game::Enemy::RagdollWakeUper;

namespace {

float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Each joint of a ragdoll: the bone, the bone it hangs from and where the joint sits in the
// latter's space, as posed when it was made.
struct Link {
    engine::Transform* bone;
    engine::Transform* parent;
    Vec3 rest;
};
std::vector<Link> Links(GameObject& ragdoll) {
    std::vector<Link> links;
    for (auto* j : ragdoll.GetComponentsInChildren<engine::HingeJoint>(true))
        if (engine::Rigidbody* parent = j->ConnectedBody())
            links.push_back({&j->transform(), &parent->transform(),
                             parent->transform().InverseTransformPoint(j->transform().TransformPoint(j->Anchor()))});
    return links;
}
// The farthest any joint came apart over `seconds` of frames, and how far apart they are at
// the end, in metres.
struct Gaps {
    float worst = 0.f, last = 0.f;
    std::string where;
};
Gaps Watch(const std::vector<Link>& links, double seconds) {
    Gaps g;
    const double until = engine::Time::Now() + seconds;
    while (engine::Time::Now() < until) {
        World::Get().Frame(1.0 / 50.0);
        g.last = 0.f;
        for (const Link& l : links) {
            const float gap = glm::length(l.parent->TransformPoint(l.rest) - l.bone->Position());
            g.last = std::max(g.last, gap);
            if (gap > g.worst) {
                g.worst = gap;
                g.where = l.bone->gameObject().Name();
            }
        }
    }
    return g;
}

using KnockDownTest = people_test::CityPeopleFixture;

TEST_F(KnockDownTest, AKnockOfTenOrMoreKnocksDownAndHurtsByItsSize) {
    // The character faces +Z. Behind it is -Z: a striker from behind moves along +Z.
    struct Case {
        const char* what;
        Vec3 relativeVelocity, normal;
        int layer;
        bool knocked;
        float damage;
    };
    const Case cases[] = {
        {"a car from behind at 6 counts twice", {0, 0, 6}, {0, 0, 1}, engine::PhysicsLayer::Default, true, 12.f},
        {"the same knock from the front", {0, 0, -6}, {0, 0, -1}, engine::PhysicsLayer::Default, false, 0.f},
        {"a heavy moving body counts three times", {4, 0, 0}, {1, 0, 0}, engine::PhysicsLayer::BigDynamic, true, 12.f},
        {"just below the threshold", {9.5f, 0, 0}, {1, 0, 0}, engine::PhysicsLayer::Default, false, 0.f},
        {"signed the other way it still hurts", {-11, 0, 0}, {1, 0, 0}, engine::PhysicsLayer::Default, true, 11.f},
    };
    for (const Case& c : cases) {
        HumanoidStatusNPC* status = Take({0.f, 0.f, 0.f});
        ASSERT_NE(status, nullptr);
        CollisionRecord hit;
        hit.relativeVelocity = c.relativeVelocity;
        hit.normal = c.normal;
        hit.otherLayer = c.layer;
        status->CollisionKnock(hit);
        EXPECT_FLOAT_EQ(status->Health.Max - status->Health.Current, c.damage) << c.what;
        EXPECT_EQ(status->CurrentRagdoll() != nullptr, c.knocked) << c.what;
        EXPECT_EQ(status->gameObject().ActiveSelf(), !c.knocked) << c.what;
        if (c.knocked) {
            // Knocked down, not killed: the ragdoll stands for the character until it gets up.
            ASSERT_NE(status->CurrentWakeUper(), nullptr) << c.what;
            EXPECT_EQ(status->CurrentWakeUper()->MainObject(), &status->gameObject()) << c.what;
            EXPECT_FLOAT_EQ(status->CurrentWakeUper()->Status()->Health.Current, status->Health.Current) << c.what;
        }
        pool->ReturnToPool(&status->gameObject());
    }
}

TEST_F(KnockDownTest, CarriedOffFastItFallsAtTheNextCheckButNotInItsFirstTwoSecondsNorByFalling) {
    HumanoidStatusNPC* carried = Take({0.f, 0.f, 0.f});
    // Far from the ground, free to fall.
    HumanoidStatusNPC* falling = Take({500.f, 300.f, 500.f});
    ASSERT_TRUE(carried && falling);
    auto* body = carried->GetComponent<engine::Rigidbody>();
    double t = 0;
    auto carry = [&] {
        t += 1.0 / 50.0;
        const Vec3 at{9.f * static_cast<float>(t), 0.05f, 0.f};
        body->SetPosition(at);
        carried->transform().SetPosition(at);
        return carried->CurrentRagdoll() != nullptr;
    };
    EXPECT_FALSE(RunUntil(1.9, carry));
    EXPECT_TRUE(RunUntil(1.2, carry));
    Run(1.0);
    EXPECT_LT(falling->transform().Position().y, 290.f);
    EXPECT_EQ(falling->CurrentRagdoll(), nullptr);
}

TEST_F(KnockDownTest, AKnockedDownCharacterGetsUpWhereItsHipsCameToRest) {
    HumanoidStatusNPC* status = Take({0.f, 0.f, 0.f});
    ASSERT_NE(status, nullptr);
    // A last hit of 45 throws as one of 30: at 6 along the hit.
    status->LastHitVector = {1.f, 0.f, 0.f};
    status->LastDamage = 45.f;
    GameObject* ragdoll = status->ReplaceOnRagdoll(true, DamageType::Bullet);
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_FLOAT_EQ(status->LastDamage, 30.f);
    EXPECT_LT(glm::length(status->RagdollStartVelocity() - Vec3{6.f, 0.f, 0.f}), 1e-4f);
    RagdollWakeUper* wakeUper = status->CurrentWakeUper();
    ASSERT_NE(wakeUper, nullptr);
    engine::Transform* hips = status->GetRagdollHips();
    ASSERT_NE(hips, nullptr);

    std::vector<RagdollState> states{wakeUper->CurrentState};
    Vec3 restedAt{0.f};
    const bool up = RunUntil(20.0, [&] {
        if (wakeUper->CurrentState != states.back()) states.push_back(wakeUper->CurrentState);
        if (wakeUper->CurrentState == RagdollState::Ragdolled) restedAt = hips->Position();
        return status->gameObject().ActiveSelf();
    });
    ASSERT_TRUE(up) << "never got up";
    const std::vector<RagdollState> expected{RagdollState::Ragdolled, RagdollState::BlendToAnim,
                                             RagdollState::Animated};
    EXPECT_EQ(states, expected);
    EXPECT_GT(Flat(restedAt, Vec3{0.f}), 0.5f) << "the throw moved it";
    EXPECT_LT(Flat(status->transform().Position(), restedAt), 0.6f);
    EXPECT_NEAR(status->transform().Position().y, 0.f, 0.2f);
    EXPECT_FALSE(status->Dead);
    EXPECT_EQ(status->CurrentRagdoll(), nullptr);
    EXPECT_FALSE(pool->IsInUse(ragdoll));
    EXPECT_TRUE(Game::Character::Extras::EntityManager::Instance()->LivingRagdolls().empty());
}

TEST_F(KnockDownTest, AHitDuringTheGetUpDropsItAgainButNotDuringTheBlend) {
    HumanoidStatusNPC* status = Take({0.f, 0.f, 0.f});
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->ReplaceOnRagdoll(true, DamageType::Bullet), nullptr);
    RagdollWakeUper* wakeUper = status->CurrentWakeUper();
    Game::Enemy::RagdollStatus* lying = wakeUper->Status();
    auto hit = [&] { lying->OnHit(DamageType::Bullet, nullptr, 5.f, Vec3{0.f}, Vec3{0.f}, 0.f); };

    ASSERT_TRUE(RunUntil(20.0, [&] { return wakeUper->CurrentState == RagdollState::BlendToAnim; }));
    hit();
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::BlendToAnim);
    ASSERT_TRUE(RunUntil(2.0, [&] { return wakeUper->CurrentState == RagdollState::Animated; }));
    hit();
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::Ragdolled);
    EXPECT_FALSE(status->gameObject().ActiveSelf());
    // The next rest check is 2 s away; then up it gets, with what the hits left of its health.
    EXPECT_FALSE(RunUntil(1.9, [&] { return wakeUper->CurrentState != RagdollState::Ragdolled; }));
    ASSERT_TRUE(RunUntil(20.0, [&] { return status->gameObject().ActiveSelf(); }));
    EXPECT_FLOAT_EQ(status->Health.Current, 90.f);
}

TEST_F(KnockDownTest, AHeadShotOnALyingBodyCountsFiveTimesAndKillsItForGood) {
    HumanoidStatusNPC* status = Take({0.f, 0.f, 0.f});
    ASSERT_NE(status, nullptr);
    GameObject* ragdoll = status->ReplaceOnRagdoll(true, DamageType::Bullet);
    ASSERT_NE(ragdoll, nullptr);
    engine::Transform* head = ragdoll->transform().Find(
        "metarig/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Spine2/mixamorig:Neck/mixamorig:Head");
    ASSERT_NE(head, nullptr);
    auto* reciever = head->gameObject().GetComponent<Game::Enemy::RagdollDamageReciever>();
    ASSERT_NE(reciever, nullptr);
    Game::Enemy::RagdollStatus* lying = status->CurrentWakeUper()->Status();

    reciever->OnHit(DamageType::Bullet, nullptr, 10.f, head->Position(), Vec3{0.f}, 0.f);
    EXPECT_FLOAT_EQ(lying->Health.Current, 50.f);
    EXPECT_FALSE(status->Dead);
    reciever->OnHit(DamageType::Bullet, nullptr, 10.f, head->Position(), Vec3{0.f}, 0.f);
    EXPECT_TRUE(status->Dead);
    EXPECT_EQ(NpcCensus::Get().killed, 1);
    EXPECT_FALSE(pool->IsInUse(&status->gameObject()));
    // The body lies on as a dead one: nothing it takes reaches anyone, and it never gets up.
    EXPECT_TRUE(pool->IsInUse(ragdoll));
    EXPECT_EQ(reciever->RdStatus.Get(), nullptr);
    EXPECT_TRUE(Game::Character::Extras::EntityManager::Instance()->LivingRagdolls().empty());
    Run(8.0);
    EXPECT_TRUE(pool->IsInUse(ragdoll));
    Run(3.0);
    EXPECT_FALSE(pool->IsInUse(ragdoll)) << "the dead ragdoll goes back after its time";
}

TEST_F(KnockDownTest, InDeepWaterACharacterDrownsAndItsRagdollFloatsAtTheSurface) {
    HumanoidStatusNPC* status = Take({0.f, 0.f, 0.f});
    ASSERT_NE(status, nullptr);
    // The water sensor's calls, four a second while the head is under.
    for (int call = 1; call <= 8; ++call) {
        status->Drowning(-0.4f, 1.f);
        EXPECT_FLOAT_EQ(status->Health.Current, 100.f - 12.f * static_cast<float>(call));
    }
    EXPECT_TRUE(status->IsInWater);
    EXPECT_FALSE(status->Dead);
    status->Drowning(-0.4f, 1.f);
    EXPECT_TRUE(status->Dead);
    // Its ragdoll lies in the pool's keeping, drowned: held at the surface while in sight.
    GameObject* ragdoll = nullptr;
    for (auto* d : engine::FindObjectsOfType<Game::Enemy::RagdollDrowning>()) {
        EXPECT_TRUE(d->IsInit());
        ragdoll = &d->gameObject();
    }
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_TRUE(pool->IsInUse(ragdoll));

    // Knocked down first, then under water: the lying character drowns for good.
    HumanoidStatusNPC* other = Take({5.f, 0.f, 0.f});
    ASSERT_NE(other->ReplaceOnRagdoll(true, DamageType::Bullet), nullptr);
    other->CurrentWakeUper()->Status()->Drowning(-0.4f, 1.f);
    EXPECT_TRUE(other->Dead);
    EXPECT_FALSE(pool->IsInUse(&other->gameObject()));
}

TEST_F(KnockDownTest, EveryBodyTakenIsBackInThePoolOrStillOut) {
    std::vector<HumanoidStatusNPC*> people;
    for (int i = 0; i < 5; ++i) people.push_back(Take({3.f * static_cast<float>(i), 0.f, 0.f}));
    people[0]->Die();                                           // killed
    people[1]->ReplaceOnRagdoll(true, DamageType::Bullet);      // lying
    pool->ReturnToPool(&people[2]->gameObject());               // left its sectors
    people[3]->ReplaceOnRagdoll(true, DamageType::Bullet);      // taken off while lying
    pool->ReturnToPool(&people[3]->gameObject());
    Run(1.0);
    const NpcCensus& census = NpcCensus::Get();
    EXPECT_EQ(census.spawned, 5);
    EXPECT_EQ(census.returned, 3);
    EXPECT_EQ(census.ActiveCount(), 2);
    EXPECT_EQ(census.spawned, census.returned + census.ActiveCount());
    // The ragdoll of the body taken off went with it; the lying one's is still out.
    EXPECT_EQ(Game::Character::Extras::EntityManager::Instance()->LivingRagdolls().size(), 1u);
}

TEST_F(KnockDownTest, AKilledCharacterDropsMoneyOrAHealthPackWhenThePlayerIsLowWhichTheHeroTakesByTouch) {
    // The pickup service sorts its templates when it wakes, as in a scene being built.
    auto* service = GameObject::Create("PickUpManager");
    service->SetActive(false);
    service->AddComponent<Game::PickUps::PickUpManager>();
    content::people::PlacePeoplePickups();
    service->SetActive(true);
    auto* hero = GameObject::Create("Hero")->AddComponent<Game::Character::Player>();
    World::Get().Frame(1.0 / 50.0);
    ASSERT_EQ(Game::Character::Player::Current(), hero);

    struct Case {
        float heroHealth;
        bool healthPack;
    };
    for (const Case c : {Case{100.f, false}, Case{26.f, false}, Case{20.f, true}}) {
        hero->Health.Current = c.heroHealth;
        HumanoidStatusNPC* status = Take({3.f, 0.f, 0.f});
        ASSERT_NE(status, nullptr);
        const Vec3 right = status->transform().Position() + status->transform().Right();
        const int before = Game::PickUps::PickUpManager::Instance()->DropedCount();
        status->Die(hero);
        EXPECT_EQ(Game::PickUps::PickUpManager::Instance()->DropedCount(), before + 1) << c.heroHealth;
        bool found = false;
        for (auto* p : engine::FindObjectsOfType<Game::PickUps::PickUp>()) {
            if (glm::length(p->transform().Position() - right) > 1e-3f) continue;
            const bool pack = dynamic_cast<Game::PickUps::HealthPickup*>(p) != nullptr;
            const bool money = dynamic_cast<Game::PickUps::MoneyPickup*>(p) != nullptr;
            if (pack == c.healthPack && money == !c.healthPack) found = true;
            pool->ReturnToPool(&p->gameObject());
        }
        EXPECT_TRUE(found) << "at the hero's health " << c.heroHealth;
    }

    // Lying in the street, a pickup is the hero's at a touch; a passer-by's touch leaves it.
    hero->Health.Current = 50.f;
    auto* heroShape = hero->gameObject().AddComponent<engine::CapsuleCollider>(0.3f, 1.8f, Vec3{0.f, 0.9f, 0.f});
    auto* passerBy = Take({-3.f, 0.f, 0.f});
    auto* pack = Game::PickUps::PickUpManager::Instance()->GenerateHealthPackOnPoint(
        {6.f, 0.f, 0.f}, Game::PickUps::PickUpManager::HealthPackType::Small);
    ASSERT_NE(pack, nullptr);
    pack->OnTriggerEnter(*passerBy->GetComponent<engine::Collider>());
    EXPECT_TRUE(pool->IsInUse(&pack->gameObject()));
    pack->OnTriggerEnter(*heroShape);
    EXPECT_FALSE(pool->IsInUse(&pack->gameObject()));
    EXPECT_FLOAT_EQ(hero->Health.Current, 70.f);
    // At full health a pack stays for later.
    hero->Health.Current = hero->Health.Max;
    pack = Game::PickUps::PickUpManager::Instance()->GenerateHealthPackOnPoint(
        {6.f, 0.f, 0.f}, Game::PickUps::PickUpManager::HealthPackType::Large);
    pack->OnTriggerEnter(*heroShape);
    EXPECT_TRUE(pool->IsInUse(&pack->gameObject()));
}

TEST_F(KnockDownTest, TheStreetHasAnAmmunitionPickupForEveryKindAGunCanDrop) {
    auto* service = GameObject::Create("PickUpManager");
    service->SetActive(false);
    service->AddComponent<Game::PickUps::PickUpManager>();
    content::people::PlacePeoplePickups();
    service->SetActive(true);
    using Game::Weapons::AmmoTypes;
    for (int k = static_cast<int>(AmmoTypes::mm9); k <= static_cast<int>(AmmoTypes::HVBattery); ++k) {
        const auto kind = static_cast<AmmoTypes>(k);
        Game::PickUps::PickUp* p = nullptr;
        EXPECT_NO_THROW(p = Game::PickUps::PickUpManager::Instance()->GenerateBulletsOnPoint({2.f, 0.f, 0.f}, kind))
            << Game::Weapons::AmmoTypeName(kind);
        auto* bullets = dynamic_cast<Game::PickUps::BulletsPickup*>(p);
        ASSERT_NE(bullets, nullptr) << Game::Weapons::AmmoTypeName(kind);
        EXPECT_EQ(bullets->BulletType, kind);
        EXPECT_NE(bullets->GetComponent<engine::Collider>(), nullptr);  // the hero takes it by touch
        pool->ReturnToPool(&p->gameObject());
    }
}

TEST_F(KnockDownTest, HitHardOrLandingHardARagdollStaysWholeEveryBoneOnTheEndOfItsParent) {
    struct Case {
        const char* what;
        Vec3 throwVelocity;  // a velocity change on every bone
        Vec3 kick;           // and another on one limb
        const char* limb;
        float height = 0.f;   // taken this far up
        float gives = 0.05f;  // the most a joint may come apart, for a step or two
    };
    const Case cases[] = {
        {"a killing shot", {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, nullptr},
        {"thrown up and away", {15.f, 12.f, 0.f}, {0.f, 0.f, 0.f}, nullptr},
        {"a blast against one leg", {6.f, 8.f, 0.f}, {-15.f, 12.f, 8.f}, "mixamorig:LeftUpLeg"},
        // Flung off the chest the head turns through its limit within one step, which the
        // joint can only take back over the next ones.
        {"a blow against the head", {0.f, 3.f, 0.f}, {14.f, 0.f, -14.f}, "mixamorig:Head", 0.f, 0.1f},
        // Feet first at 28 m/s the shins would sink half a metre into the street in one step.
        {"a fall from a roof", {2.f, -25.f, 0.f}, {0.f, 0.f, 0.f}, nullptr, 12.f},
        {"thrown down into the street", {18.f, -30.f, 6.f}, {0.f, 0.f, 0.f}, nullptr, 3.f},
        {"landing head first", {0.f, -28.f, 0.f}, {0.f, -8.f, 0.f}, "mixamorig:Head", 8.f},
    };
    for (const Case& c : cases) {
        // Others coming and going between the uses reorder the world's bodies.
        HumanoidStatusNPC* other = Take({-6.f, 0.f, 4.f});
        HumanoidStatusNPC* status = Take({0.f, c.height, 0.f});
        ASSERT_TRUE(status && other) << c.what;
        World::Get().Frame(1.0 / 50.0);
        pool->ReturnToPool(&other->gameObject());
        // As hard as a shot throws.
        status->LastHitVector = {1.f, 0.f, 0.f};
        status->LastDamage = 100.f;
        GameObject* ragdoll = status->ReplaceOnRagdoll(false, DamageType::Bullet);
        ASSERT_NE(ragdoll, nullptr) << c.what;
        std::vector<Link> links = Links(*ragdoll);
        ASSERT_EQ(links.size(), 10u) << c.what;
        for (auto* rb : ragdoll->GetComponentsInChildren<engine::Rigidbody>()) {
            rb->AddForce(c.throwVelocity, engine::ForceMode::VelocityChange);
            if (c.limb && rb->Name() == c.limb) rb->AddForce(c.kick, engine::ForceMode::VelocityChange);
        }
        const Gaps gaps = Watch(links, 3.0);
        EXPECT_LT(gaps.worst, c.gives) << c.what << ": " << gaps.where;
        // Lying still, no limb is held off its joint by the ground.
        EXPECT_LT(gaps.last, 0.03f) << c.what;
        pool->ReturnToPool(ragdoll);
    }
}

}  // namespace

TEST_F(KnockDownTest, PeopleOfOneVoicePlayTheSameClipsAndOtherVoicesTheirOwn) {
    using Game::Enemy::TalkingObject;
    auto phrases = [](BaseNPC* npc) {
        const TalkingObject* voice = npc ? npc->GetComponent<TalkingObject>() : nullptr;
        return voice ? voice->Phrases : std::vector<TalkingObject::Phrase>{};
    };
    auto take = [&](float x) {
        return pool->GetFromPool<BaseNPC>(engine::Templates::Get(content::people::kCivilianTemplate), Vec3{x, 0.f, 0.f});
    };
    const auto first = phrases(take(0.f));
    const auto second = phrases(take(3.f));
    // A character of the same make with a lower voice.
    GameObject* low = GameObject::Create("LowVoice");
    content::people::BuildCharacter(*low, content::CivilianColors(), Game::Factions::Faction::Civilian,
                                    "CivilianRagdoll", 140.f);
    const auto lower = phrases(low->GetComponent<BaseNPC>());
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(second.size(), first.size());
    ASSERT_EQ(lower.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(first[i].Clips.size(), 1u);
        ASSERT_NE(first[i].Clips[0], nullptr);
        EXPECT_EQ(first[i].Clips[0], second[i].Clips[0]);
        // The lower voice is a clip of its own, with other samples.
        ASSERT_NE(lower[i].Clips[0], nullptr);
        EXPECT_NE(lower[i].Clips[0], first[i].Clips[0]);
        EXPECT_NE(lower[i].Clips[0]->Data(), first[i].Clips[0]->Data());
        EXPECT_EQ(lower[i].Clips[0]->name(), first[i].Clips[0]->name());
    }
    // Each phrase keeps its own call.
    EXPECT_NE(first[0].Clips[0], first[1].Clips[0]);
}
