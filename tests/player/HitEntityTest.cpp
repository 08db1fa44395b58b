// The damage model: defence arithmetic, the hit record, notification order, death and
// resurrection of a hit entity, reported to the entity registry, the hit effects and the hub.
#include "player/HitEntity.h"
#include "player/Human.h"

#include "combat/BloodHitEffect.h"
#include "combat/EntityManager.h"
#include "combat/Faction.h"
#include "combat/SparksHitEffect.h"
#include "missions/GameEventManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Game::Character;
using engine::Vec3;
using engine::World;

namespace {

using Game::Character::Extras::EntityManager;
using Game::GlobalComponent::Qwest::GameEventManager;

// Shared sink of the two recording effects. The log gets the same word "effect" for either kind,
// so the order checks don't depend on which one fired, while kind and where keep the latest
// emission alone. log has to be set before the first Record, which writes through it.
struct Effects {
    std::vector<std::string>* log = nullptr;
    std::string kind;
    Vec3 where{};
    void Record(const char* k, const Vec3& p) {
        log->push_back("effect");
        kind = k;
        where = p;
    }
};
struct RecordingBlood : Extras::BloodHitEffect {
    Effects* out = nullptr;
    void Emit(const Vec3& p) override { out->Record("blood", p); }
};
struct RecordingSparks : Extras::SparksHitEffect {
    Effects* out = nullptr;
    void Emit(const Vec3& p) override { out->Record("sparks", p); }
};

struct Kill {
    Vec3 position;
    Game::Factions::Faction faction;
    HitEntity* victim;
    HitEntity* killer;
};
struct RecordingEvent : GameEventManager::GameEvent {
    std::vector<std::string>* log = nullptr;
    std::vector<Kill> kills;
    void NpcKilledEvent(const Vec3& position, Game::Factions::Faction faction, HitEntity* victim,
                        HitEntity* killer) override {
        log->push_back("npc killed");
        kills.push_back({position, faction, victim, killer});
    }
};

class HitEntityTest : public ::testing::Test {
protected:
    // The world is emptied first, then the effects and the hub are put in place before a test can
    // hit an entity. The log is cleared last, so a test starts from an empty list whatever the
    // set-up raised.
    void SetUp() override {
        World::Reset();
        effects.log = &log;
        engine::GameObject::Create("Blood")->AddComponent<RecordingBlood>()->out = &effects;
        engine::GameObject::Create("Sparks")->AddComponent<RecordingSparks>()->out = &effects;
        auto event = std::make_unique<RecordingEvent>();
        event->log = &log;
        events = event.get();
        engine::GameObject::Create("Hub")->AddComponent<GameEventManager>()->Event = std::move(event);
        entity = MakeEntity("Victim");
        attacker = MakeEntity<Game::Character::Human>("Attacker");
        // The attacker plays the player (a humanoid body), so the registry announces its kills.
        registry.RegisterPlayer(attacker);
        killHandle = registry.PlayerKillEvent.Add([this](HitEntity*) { log.push_back("registry death"); });
        log.clear();
    }
    void TearDown() override {
        // The registry outlives the fixture and the listener captures this. Left in place, it
        // would run on a later player kill and write to a log that is gone.
        registry.PlayerKillEvent.Remove(killHandle);
        World::Reset();
    }

    template <typename Entity = HitEntity>
    HitEntity* MakeEntity(const std::string& name) {
        HitEntity* e = engine::GameObject::Create(name)->AddComponent<Entity>();
        e->Initialization(true);
        e->OnHitEvent.Add([this](HitEntity*) { log.push_back("hit"); });
        e->DamageEvent.Add([this](float, HitEntity*) { log.push_back("damage"); });
        e->ResurrectedEvent.Add([this] { log.push_back("resurrected"); });
        return e;
    }
    // DiedEvent is emptied by Initialization(true), unlike the events hooked in MakeEntity, so
    // this listener has to be added again after a reinitialisation to be heard.
    void ListenDied() {
        entity->DiedEvent.Add([this] { log.push_back("died"); });
    }
    // The owner comes last here but second in OnHit. The fixed point {1, 2, 3} is where the effect
    // must appear, and the fixed vector {0, 0, 1} is what LastHitVector must hold afterwards.
    void Hit(DamageType type, float damage, float reduction = 0.f, HitEntity* owner = nullptr) {
        entity->OnHit(type, owner, damage, {1, 2, 3}, {0, 0, 1}, reduction);
    }

    HitEntity* entity = nullptr;
    HitEntity* attacker = nullptr;
    std::vector<std::string> log;
    Effects effects;
    RecordingEvent* events = nullptr;
    EntityManager& registry = *EntityManager::Instance();
    Multicast<HitEntity*>::Handle killHandle = 0;
};

struct DefenceCase {
    const char* name;
    std::vector<Defence::DefencePrimitive> entries;
    DamageType type;
    float damage;
    float reduction;
    float expectedLoss;
};

// The loss is damage × (1 - max(0, defence - reduction)). With 0.5 and 0.2 a defence of 0.3 is
// left and 100 becomes 70. With a reduction of 0.6 the difference of -0.1 is held at 0, so the
// loss is 100 and not 110.
TEST_F(HitEntityTest, DefenceAndReductionDecideTheLoss) {
    const DefenceCase cases[] = {
        {"no defence", {}, DamageType::Bullet, 30, 0, 30},
        {"half bullet defence, reduction 0.2",
         {{DamageType::Bullet, 0.5f}},
         DamageType::Bullet,
         100,
         0.2f,
         70},
        {"reduction above defence", {{DamageType::Bullet, 0.5f}}, DamageType::Bullet, 100, 0.6f, 100},
        {"defence of another kind", {{DamageType::Explosion, 0.9f}}, DamageType::Bullet, 40, 0, 40},
        {"last entry of a kind counts",
         {{DamageType::Bullet, 0.3f}, {DamageType::Bullet, 0.8f}},
         DamageType::Bullet,
         50,
         0,
         10},
        {"full defence", {{DamageType::Explosion, 1.f}}, DamageType::Explosion, 90, 0, 0},
        {"negative damage does not heal", {}, DamageType::Collision, -25, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        entity->Defence.defencePrimitives = c.entries;
        // Large enough that no case can kill, since a dead entity would ignore the next hit. Setup
        // also wipes the loss of the case before.
        entity->Health.Setup(1000, 1000);
        entity->Health.Change(-10);  // room to heal, to see a wrong heal
        Hit(c.type, c.damage, c.reduction);
        EXPECT_NEAR(990.f - entity->Health.Current, c.expectedLoss, 1e-4f);
        // LastDamage holds what was left after the defence, not the damage passed in: 70 for the
        // second case, not 100.
        EXPECT_NEAR(entity->LastDamage, c.expectedLoss, 1e-4f);
        EXPECT_EQ(entity->LastDamageType, c.type);
    }
}

TEST_F(HitEntityTest, DefenceTableLookupWriteAndCopy) {
    Defence d;
    // Written directly, because SetValue would change the first Bullet entry instead of adding a
    // second.
    d.defencePrimitives = {{DamageType::Bullet, 0.3f}, {DamageType::Bullet, 0.8f}};
    EXPECT_FLOAT_EQ(d.GetValue(DamageType::Bullet), 0.8f);
    EXPECT_FLOAT_EQ(d.GetValue(DamageType::Water), 0.f);
    d.SetValue(DamageType::Bullet, 0.1f);  // the first entry takes it; the lookup still sees the last
    EXPECT_FLOAT_EQ(d.defencePrimitives[0].DefenceMultiplier, 0.1f);
    EXPECT_FLOAT_EQ(d.GetValue(DamageType::Bullet), 0.8f);
    // No Explosion entry exists yet, so one is appended as the third, and 1.7 is cut to the upper
    // limit of 1.
    d.SetValue(DamageType::Explosion, 1.7f);
    ASSERT_EQ(d.defencePrimitives.size(), 3u);
    EXPECT_FLOAT_EQ(d.GetValue(DamageType::Explosion), 1.f);

    Defence narrow;
    narrow.MaxLimit = 0.5f;
    narrow.defencePrimitives = {{DamageType::Energy, 0.9f}};  // unclamped in the source
    // The limit is taken over along with the entries, so the 0.9 from narrow arrives as 0.5. Kinds
    // that narrow lacks are not clamped again: Explosion stays at 1 although the limit is now 0.5.
    d.Set(narrow);
    EXPECT_FLOAT_EQ(d.MaxLimit, 0.5f);
    EXPECT_FLOAT_EQ(d.GetValue(DamageType::Energy), 0.5f);
    EXPECT_FLOAT_EQ(d.GetValue(DamageType::Explosion), 1.f);  // kept as it was
    d.Set(d);  // onto itself: values clamped to its own limits, nothing appended
    EXPECT_EQ(d.defencePrimitives.size(), 4u);
}

TEST_F(HitEntityTest, AbsorbedHitIsRecordedAndShown) {
    entity->Defence.SetValue(DamageType::Explosion, 1.7f);
    Hit(DamageType::Explosion, 80, 0, attacker);
    EXPECT_FLOAT_EQ(entity->Health.Current, 100.f);
    EXPECT_EQ(entity->LastHitOwner.Get(), attacker);
    EXPECT_EQ(entity->LastHitVector, Vec3(0, 0, 1));
    EXPECT_EQ(entity->LastDamageType, DamageType::Explosion);
    // A loss of 0 still goes through the full notification, so a listener can't take "damage" to
    // mean that health fell.
    EXPECT_EQ(log, (std::vector<std::string>{"hit", "damage", "effect"}));
}

// The hit record is kept apart from immortality: the attacker and the full 500 are recorded, but
// health stays and neither hit nor damage is raised. The died listener is there so that a death
// would show in the log.
TEST_F(HitEntityTest, ImmortalKeepsHealthAndRaisesNothingButTheEffect) {
    entity->Immortal = true;
    ListenDied();
    Hit(DamageType::Bullet, 500, 0, attacker);
    EXPECT_FLOAT_EQ(entity->Health.Current, 100.f);
    EXPECT_FLOAT_EQ(entity->LastDamage, 500.f);
    EXPECT_EQ(entity->LastHitOwner.Get(), attacker);
    EXPECT_EQ(log, (std::vector<std::string>{"effect"}));
    // Die() respects Immortal; OnDieEventCaller() below doesn't look at it.
    entity->Die();
    EXPECT_FALSE(entity->Dead);
    entity->OnDieEventCaller();  // only the death step itself kills an immortal
    EXPECT_TRUE(entity->Dead);
}

TEST_F(HitEntityTest, HitToExactlyZeroKillsInOrder) {
    ListenDied();
    Hit(DamageType::Bullet, 100, 0, attacker);
    EXPECT_TRUE(entity->IsDead());
    EXPECT_FLOAT_EQ(entity->Health.Current, 0.f);
    // The whole death sequence runs inside the hit, between "hit" and "damage", so a damage
    // listener finds the entity already dead. "registry death" appears because the killer is the
    // registered player.
    EXPECT_EQ(log,
              (std::vector<std::string>{"hit", "registry death", "died", "npc killed", "damage", "effect"}));
    EXPECT_TRUE(registry.EntityWasKilled(entity));
    ASSERT_EQ(events->kills.size(), 1u);
    EXPECT_EQ(events->kills[0].victim, entity);
    EXPECT_EQ(events->kills[0].killer, attacker);
    EXPECT_EQ(events->kills[0].faction, entity->Faction);
    EXPECT_EQ(events->kills[0].position, entity->transform().Position());
}

TEST_F(HitEntityTest, DeathWithoutTheHubStillReachesTheRegistry) {
    World::Get().Destroy(&GameEventManager::Instance()->gameObject());
    // A frame is run after Destroy so that Instance() is null before the hit. From here on events
    // belongs to a hub that is gone and must not be read.
    World::Get().Frame(0.02);
    ASSERT_EQ(GameEventManager::Instance(), nullptr);
    Hit(DamageType::Bullet, 100);
    EXPECT_TRUE(entity->Dead);
    EXPECT_TRUE(registry.EntityWasKilled(entity));
    EXPECT_EQ(log, (std::vector<std::string>{"hit", "damage", "effect"}));
}

TEST_F(HitEntityTest, DeadEntityIgnoresHitsEntirely) {
    Hit(DamageType::Bullet, 150, 0, attacker);
    ASSERT_TRUE(entity->Dead);
    log.clear();
    // Another type and a null owner, so that an overwritten hit record would show against the
    // values of the first hit.
    Hit(DamageType::Explosion, 10, 0, nullptr);
    EXPECT_EQ(entity->LastHitOwner.Get(), attacker);
    EXPECT_EQ(entity->LastDamageType, DamageType::Bullet);
    EXPECT_TRUE(log.empty());
    entity->OnDie(DamageType::Instant);  // a second death step changes nothing
    EXPECT_TRUE(log.empty());
}

TEST_F(HitEntityTest, ForcedDeathKillsThroughInstantDefence) {
    entity->Defence.SetValue(DamageType::Instant, 0.6f);
    entity->Die(attacker);
    EXPECT_TRUE(entity->Dead);
    EXPECT_EQ(entity->LastHitOwner.Get(), attacker);
    EXPECT_EQ(entity->LastDamageType, DamageType::Instant);
    // An ordinary Instant hit keeps its defence.
    auto* other = MakeEntity("Other");
    other->Defence.SetValue(DamageType::Instant, 0.6f);
    // 200 × (1 - 0.6) = 80, which leaves 20 of 100.
    other->OnHit(DamageType::Instant, nullptr, 200, {}, {}, 0);
    EXPECT_FALSE(other->Dead);
    EXPECT_NEAR(other->Health.Current, 20.f, 1e-4f);
}

TEST_F(HitEntityTest, ResurrectionAndReinitialisation) {
    entity->Resurrect();  // alive: nothing
    EXPECT_TRUE(log.empty());
    ListenDied();
    Hit(DamageType::Bullet, 120);
    ASSERT_TRUE(registry.EntityWasKilled(entity));
    log.clear();
    entity->Resurrect();
    EXPECT_FALSE(entity->Dead);
    EXPECT_FLOAT_EQ(entity->Health.Current, 100.f);
    EXPECT_FALSE(registry.EntityWasKilled(entity));  // registered again
    EXPECT_EQ(log, (std::vector<std::string>{"resurrected"}));

    // An Explosion this time, so that the reset of LastDamageType to Instant below can be told
    // from a value left over.
    Hit(DamageType::Explosion, 120);
    ASSERT_TRUE(registry.EntityWasKilled(entity));
    log.clear();
    // Goes further than the checks on Resurrect(): beside health, Dead and the registration, it
    // resets the damage type and empties DiedEvent. It raises no resurrected event, as the log at
    // the end shows.
    entity->Initialization(true);
    EXPECT_FALSE(entity->Dead);
    EXPECT_FALSE(registry.EntityWasKilled(entity));
    EXPECT_FLOAT_EQ(entity->Health.Current, 100.f);
    EXPECT_EQ(entity->LastDamageType, DamageType::Instant);
    EXPECT_TRUE(entity->DiedEvent.Empty());
    Hit(DamageType::Bullet, 100, 0, attacker);  // died listeners gone; the others stay
    EXPECT_EQ(log, (std::vector<std::string>{"hit", "registry death", "npc killed", "damage", "effect"}));
}

TEST_F(HitEntityTest, HealthPickUpReportsWhetherItHealed) {
    EXPECT_FALSE(entity->OnHealthPickUp(20));  // full
    Hit(DamageType::Bullet, 30);
    // 70 + 50 stops at the maximum of 100, and a pick-up used in part still counts as healing.
    EXPECT_TRUE(entity->OnHealthPickUp(50));
    EXPECT_FLOAT_EQ(entity->Health.Current, 100.f);
    Hit(DamageType::Bullet, 200);
    EXPECT_FALSE(entity->OnHealthPickUp(50));  // dead
    EXPECT_FLOAT_EQ(entity->Health.Current, 0.f);
}

TEST_F(HitEntityTest, DeadByDamageAndShootOffsetInWorldAxes) {
    // Damage equal to the health left counts as deadly, in line with the hit to exactly zero
    // above.
    EXPECT_TRUE(entity->DeadByDamage(100));
    EXPECT_FALSE(entity->DeadByDamage(99.9f));
    entity->SetNPCShootVectorOffset({1, 2, 3});
    entity->transform().SetEulerAngles({0, 90, 0});  // forward becomes +X, right becomes -Z
    // The offset is kept in the body's axes and turned on reading, so the rotation set after it
    // still counts: 1 right gives z = -1, 2 up stays y = 2, 3 forward gives x = 3.
    const Vec3 w = entity->NPCShootVectorOffset();
    EXPECT_NEAR(w.x, 3.f, 1e-5f);
    EXPECT_NEAR(w.y, 2.f, 1e-5f);
    EXPECT_NEAR(w.z, -1.f, 1e-5f);
}

TEST_F(HitEntityTest, EffectFollowsTheHitEffectKind) {
    const std::pair<HitEffectType, const char*> cases[] = {{HitEffectType::Blood, "blood"},
                                                           {HitEffectType::Sparks, "sparks"}};
    for (const auto& [type, name] : cases) {
        SCOPED_TRACE(name);
        // Cleared so that a kind left from the case before can't pass for this one. Damage of 1
        // keeps the entity alive for the next hit, as a dead one shows no effect.
        effects.kind.clear();
        entity->HitEffect = type;
        Hit(DamageType::Bullet, 1);
        EXPECT_EQ(effects.kind, name);
        EXPECT_EQ(effects.where, Vec3(1, 2, 3));
    }
    log.clear();
    entity->HitEffect = static_cast<HitEffectType>(5);  // no such effect: nothing shown
    Hit(DamageType::Bullet, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"hit", "damage"}));
}

}  // namespace
