// Blasts, damage areas and the hero's powers: falloff, shielding, ticks and per-frame beams.
#include "combat/EffectArea.h"
#include "combat/Explosion.h"
#include "combat/FlankHit.h"
#include "combat/HomingProjectile.h"
#include "combat/PowerWeapon.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/combat/weapons/WeaponFixture.h"

using namespace weapons_test;
using namespace Game::Weapons;
namespace Layer = engine::PhysicsLayer;

namespace {

// Sets blasts, a damage area and the hero's powers on dummies and reads back the hits, the damage
// kind and the health left. Dummies and frames come from WeaponFixture, where a frame lasts 0.02 s
// unless a test gives another length. Some powers act through frames, some as soon as they are
// started, and the balloon and the takedown are set off by calling their trigger handler directly,
// so no collision has to be staged for them.
class BlastTest : public WeaponFixture {
protected:
    // Returns a blast that has not gone off: the caller sets it off with Init, giving owner,
    // damage and range. Only the static layer is set to block it, so dummies standing in a row
    // don't shield one another.
    Game::Effects::Explosion* Blast(const engine::Vec3& at) {
        auto* go = engine::GameObject::Create("Blast");
        go->transform().SetPosition(at);
        auto* e = go->AddComponent<Game::Effects::Explosion>();
        e->ExplosionBlockerLayerMask = engine::Layers::Bit(Layer::SimpleStaticObject);
        return e;
    }
};

TEST_F(BlastTest, DamageFallsOffLinearlyOverTheRange) {
    // Thin dummies whose nearest faces lie 0, 5 and 12 units from the blast.
    Dummy* touching = MakeDummy("Touching", {0.25f, 0, 0}, {0.5f, 0.5f, 0.5f});
    Dummy* half = MakeDummy("Half", {5.25f, 0, 0}, {0.5f, 0.5f, 0.5f});
    Dummy* outside = MakeDummy("Outside", {12.25f, 0, 0}, {0.5f, 0.5f, 0.5f});
    Frames(1);
    Blast({0, 0, 0})->Init(nullptr, 100.f, 10.f);
    // Damage is the full amount times 1 - distance / range: at 0 units 100, at 5 of 10 units 100 x
    // 0.5 = 50. The third dummy, at 12 units, is past the range and must not be hit at all, not
    // even for zero damage.
    EXPECT_NEAR(100.f - touching->Health.Current, 100.f, 0.5f);
    EXPECT_NEAR(100.f - half->Health.Current, 50.f, 0.5f);
    EXPECT_EQ(outside->hits, 0);
    EXPECT_EQ(CombatStats::Explosions, 1);
}

TEST_F(BlastTest, AWallShieldsATargetAndAMultiColliderBodyIsHitOnce) {
    Dummy* sheltered = MakeDummy("Sheltered", {0, 0, 4});
    auto* wall = engine::GameObject::Create("Wall");
    wall->SetLayer(Layer::SimpleStaticObject);
    wall->transform().SetPosition({0, 0, 2});
    wall->AddComponent<engine::BoxCollider>(engine::Vec3{6, 6, 0.3f});
    Dummy* open = MakeDummy("Open", {0, 0, -4});
    // A second collider on a child in the same layer: the blast can find this body twice, and
    // damage has to be counted per body, not per collider.
    auto* arm = engine::GameObject::Create("Arm", &open->transform());
    arm->SetLayer(Layer::Character);
    arm->transform().SetLocalPosition({0.6f, 0, 0});
    arm->AddComponent<engine::BoxCollider>(engine::Vec3{0.3f, 0.3f, 0.3f});
    Frames(1);
    Blast({0, 0, 0})->Init(nullptr, 100.f, 10.f);
    EXPECT_EQ(sheltered->hits, 0);
    EXPECT_EQ(open->hits, 1);
}

TEST_F(BlastTest, APooledBlastStartsEveryUseFromItsTemplate) {
    // 1000 health lets the dummy live through both blasts, so that their damage can be added up.
    Dummy* d = MakeDummy("D", {0.25f, 0, 0}, {0.5f, 0.5f, 0.5f}, 1000.f);
    Frames(1);
    auto* e = Blast({0, 0, 0});
    e->Init(nullptr, 300.f, 10.f, 50.f);
    EXPECT_FLOAT_EQ(e->MaxForce, 50.f);
    e->Init(nullptr);  // the template's damage, range and force again
    EXPECT_FLOAT_EQ(e->MaxDamage, 100.f);
    EXPECT_FLOAT_EQ(e->MaxForce, 1000.f);
    // The dummy's face is at distance 0, so both uses hit in full: 300 + 100 = 400. If the bodies
    // hit in the first use were still remembered in the second, the loss would stop at 300.
    EXPECT_NEAR(1000.f - d->Health.Current, 400.f, 1.f);
}

TEST_F(BlastTest, DamageOverTimeTicksOnceASecondAndDropsTheDead) {
    Dummy* tough = MakeDummy("Tough", {0, 0, 0});
    Dummy* weak = MakeDummy("Weak", {1, 0, 0}, {1, 2, 1}, 50.f);
    Frames(1);
    auto* go = engine::GameObject::Create("Area");
    go->AddComponent<engine::SphereCollider>(3.f);
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* area = go->AddComponent<Game::Effects::DamageOverTimeArea>();
    area->MinRadius = area->MaxRadius = 3.f;
    area->DamagePerTic = 30.f;
    area->AffectedLayers = engine::Layers::Bit(Layer::Character);
    ASSERT_TRUE(area->IsActive());  // permanent: active while its object is
    // 0.1 s: the first tick comes at once and not after a full second.
    Frames(5);
    EXPECT_EQ(tough->hits, 1);
    EXPECT_EQ(weak->hits, 1);
    // One second more brings the second tick. The weak dummy goes from 50 to 20 and then dies, the
    // tough one from 100 to 40.
    Frames(50);
    EXPECT_EQ(tough->hits, 2);
    EXPECT_TRUE(weak->Dead);
    Frames(50);
    EXPECT_EQ(tough->hits, 3);
    // Still two hits: a dead body left in the area gets no third tick. The tough one has taken 3 x
    // 30 and keeps 10.
    EXPECT_EQ(weak->hits, 2);
    EXPECT_FLOAT_EQ(tough->Health.Current, 10.f);
    go->SetActive(false);
    EXPECT_FALSE(area->IsActive());
}

TEST_F(BlastTest, ALaserRestingOnATargetHitsItEveryFrame) {
    Dummy* target = MakeDummy("Target", {0, 0, 5}, {1, 2, 1}, 1000.f);
    auto* go = engine::GameObject::Create("Laser");
    auto* laser = go->AddComponent<EGA_Laser>();
    laser->Damage = 5.f;
    Frames(1);
    // The frame run for the setup may already have hit, so hits are counted from here, while the
    // health check below takes in the earlier ones too.
    const int before = target->hits;
    // Shorter frames than the usual 0.02 s: the count must follow the frames, 60 for 60, and not
    // the time passed.
    Frames(60, 1.0 / 60.0);
    EXPECT_EQ(target->hits - before, 60);
    EXPECT_NEAR(target->Health.Current, 1000.f - 5.f * (before + 60), 0.01f);
    EXPECT_EQ(target->LastDamageType, Game::Character::DamageType::Energy);
}

TEST_F(BlastTest, TheLaserAndTheFlameLookPastTheirHerosOwnBodyToWhatIsBeyond) {
    Dummy* hero = MakeDummy("Hero", {0, 0, 0}, {1, 2, 1}, 1000.f);
    Dummy* target = MakeDummy("Target", {0, 0, 4}, {1, 2, 1}, 1000.f);
    // One beam begins within the hero's own box and the other has to cross it from behind. A power
    // that stopped at the first body it met would hit the hero or fall short of the target.
    const struct {
        const char* name;
        engine::Vec3 from;
    } cases[] = {{"from inside his head", {0, 0.8f, 0}}, {"from behind him", {0, 0, -2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int power = 0; power < 2; ++power) {
            auto* go = engine::GameObject::Create("Power");
            go->transform().SetPosition(c.from);
            PowerWeapon* w = power == 0 ? static_cast<PowerWeapon*>(go->AddComponent<EGA_Laser>())
                                        : static_cast<PowerWeapon*>(go->AddComponent<FlameController>());
            w->Damage = 1.f;
            w->player = hero;
            const int before = target->hits;
            Frames(10, 1.0 / 60.0);
            EXPECT_EQ(hero->hits, 0) << (power == 0 ? "laser" : "flame");
            EXPECT_EQ(target->hits - before, 10) << (power == 0 ? "laser" : "flame");
            // Destroyed at once, because a power left alive would go on hitting the same target
            // and the next round would count 20 hits in place of 10.
            engine::World::Get().DestroyImmediate(go);
        }
    }
}

TEST_F(BlastTest, AThrownBalloonSparesThePlayerAndIgnoresOtherLayers) {
    auto* player = MakeDummy("Hero", {0, 0, 0});
    player->gameObject().SetTag("Player");
    auto* prop = MakeDummy("Prop", {3, 0, 0});
    prop->gameObject().SetLayer(Layer::SmallDynamic);
    auto throwAt = [&](Dummy* target) {
        auto* go = engine::GameObject::Create("Balloon");
        auto* b = go->AddComponent<BallonThrowController>();
        b->Damage = 10;
        // The weak handle is taken before the trigger call, since that call may destroy the
        // balloon; it then tells the caller whether the balloon is still there.
        engine::Weak<engine::GameObject> alive = go;
        b->OnTriggerEnter(*target->gameObject().GetComponent<engine::Collider>());
        return alive;
    };
    engine::Weak<engine::GameObject> first = throwAt(player);
    engine::Weak<engine::GameObject> second = throwAt(prop);
    // A frame passes before the handles are read, which leaves room for a destruction put off to
    // the end of the frame.
    Frames(1);
    EXPECT_EQ(player->hits, 0);
    EXPECT_FALSE(first);  // destroyed without a hit
    EXPECT_EQ(prop->hits, 0);
    EXPECT_TRUE(second);  // another layer: neither hurt nor destroyed
    Dummy* enemy = MakeDummy("Enemy", {-3, 0, 0});
    throwAt(enemy);
    EXPECT_EQ(enemy->hits, 1);
    EXPECT_EQ(enemy->LastDamageType, Game::Character::DamageType::Ballon);
}

TEST_F(BlastTest, ATakedownHitsItsEnemyOnceAndAnEnemyGoneMeanwhileEndsItWithoutAHit) {
    auto* hero = MakeDummy("Hero", {0, 0, 0});
    auto* go = engine::GameObject::Create("Takedown", &hero->transform());
    auto* flank = go->AddComponent<FlankHit>();
    flank->player = hero;
    flank->Damage = 500.f;
    auto* stage = engine::GameObject::Create("Stage");
    flank->StealthAction = stage;
    // Hidden beforehand, so that finding it active after the click shows that the takedown turned
    // it on.
    stage->SetActive(false);
    auto makeEnemy = [&](const char* name) {
        Dummy* e = MakeDummy(name, {0, 0, 1});
        e->gameObject().SetTag(FlankHit::EnemyTag);
        return e;
    };
    Dummy* enemy = makeEnemy("Enemy");
    // The enemy has to enter the trigger before the click, as the click acts on the one that was
    // found there.
    flank->OnTriggerEnter(*enemy->gameObject().GetComponent<engine::Collider>());
    flank->OnClickFlank_Btn();
    EXPECT_TRUE(flank->flankAttack);
    EXPECT_TRUE(stage->ActiveSelf());
    Frames(180);  // 3.6 s: past the hit
    EXPECT_EQ(enemy->hits, 1);
    EXPECT_EQ(enemy->LastDamageType, Game::Character::DamageType::Flank);
    EXPECT_FALSE(flank->flankAttack);
    // Four seconds more, 7.6 s in all: the staging is put away and the enemy let go well after the
    // hit itself.
    Frames(200);
    EXPECT_FALSE(stage->ActiveSelf());
    EXPECT_FALSE(flank->CurrentAi);

    Dummy* second = makeEnemy("Second");
    flank->OnTriggerEnter(*second->gameObject().GetComponent<engine::Collider>());
    flank->OnClickFlank_Btn();
    // Two seconds in, before the hit falls due at 3.5 s.
    Frames(100);
    second->gameObject().SetActive(false);  // back to its pool during the wait
    Frames(250);  // the 3.5 s mark, then 3 s more
    EXPECT_EQ(second->hits, 0);
    EXPECT_FALSE(flank->flankAttack);
    EXPECT_FALSE(flank->isonclickattack_btn);
    EXPECT_FALSE(stage->ActiveSelf());
    // A pooled enemy is used again, so an ended takedown must not leave its collider as a trigger.
    EXPECT_FALSE(second->gameObject().GetComponent<engine::BoxCollider>()->IsTrigger());
}

TEST_F(BlastTest, AHomingMissileArmsAtItsFirstPointAndHitsItsTargetAsAnExplosion) {
    Dummy* target = MakeDummy("Target", {0, 0, 12}, {1, 2, 1}, 1000.f);
    auto* go = engine::GameObject::Create("Missile");
    go->AddComponent<engine::SphereCollider>(0.2f);
    go->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto* m = go->AddComponent<HomingProjectile>();
    m->FirstPoint = {0, 3, 2};
    m->Speed = 20.f;
    // The kind passed here is Bullet, yet the target must report Explosion, with the 40 damage
    // unchanged.
    m->Init(target, nullptr, -1.f, 40.f, Game::Character::DamageType::Bullet, 0.5f);
    auto* collider = go->GetComponent<engine::Collider>();
    EXPECT_FALSE(collider->Enabled());
    Frames(5);  // 2 units of its 3.6-unit first leg
    EXPECT_FALSE(collider->Enabled());
    // Ten frames in all make 0.02 x 20 x 10 = 4 units, past the first leg of sqrt(3 x 3 + 2 x 2) =
    // 3.6, so the collider is on by now.
    Frames(5);
    EXPECT_TRUE(collider->Enabled());
    Frames(60);
    EXPECT_EQ(target->hits, 1);
    EXPECT_EQ(target->LastDamageType, Game::Character::DamageType::Explosion);
    EXPECT_FLOAT_EQ(target->LastDamage, 40.f);
}

}  // namespace
