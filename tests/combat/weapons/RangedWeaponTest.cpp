// Firearms: the reload arithmetic, pellets and their events, the friendly-fire refusal and the
// launcher's point-blank shot.
#include "combat/Explosion.h"
#include "combat/Projectile.h"
#include "combat/RangeWeaponProjectile.h"
#include "combat/RangedWeapon.h"
#include "combat/SpecialRangedWeapons.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Templates.h"
#include "player/TargetManager.h"
#include "tests/combat/weapons/WeaponFixture.h"

using namespace weapons_test;
using namespace Game::Weapons;
using Game::Character::CharacterController::RangedAttackState;
using Game::Character::CharacterController::RangedWeaponType;

namespace {

// Fires guns at dummies and checks the ammunition, the attack state and the hits that follow.
// Plain gun tests use Shooter, a gun held by a Gang character, and call Attack on the gun with a
// direction; the player tests go through a WeaponController, which has to be initialised after its
// slots are filled. The attack state tells whether a gun may fire, reloads, is empty or has a
// friend in its way, and it changes with time, so the frames run between the steps matter.
class RangedWeaponTest : public WeaponFixture {
protected:
    // A non-player shooter holding a firearm at chest height, facing +Z.
    RangedWeapon* Shooter(float capacity, int cartridge, int reserve) {
        auto* go = engine::GameObject::Create("Shooter");
        auto* body = go->AddComponent<HitEntity>();
        body->Faction = Game::Factions::Faction::Gang;
        // The gun hangs under the character that carries the HitEntity, which is the one passed on
        // as its owner in the shots below.
        auto* w = engine::GameObject::Create("Gun", &go->transform())->AddComponent<RangedWeapon>();
        w->transform().SetLocalPosition({0, 1, 0.5f});
        w->AmmoCartridgeCapacity = static_cast<int>(capacity);
        w->ammoInCartridgeCount = cartridge;
        w->AmmoOutOfCartridgeCount = reserve;
        w->AttackDelay = 0.1f;
        w->Damage = 10.f;
        // Init comes last, once the ammunition, delay and damage it may read are in place.
        w->Init();
        return w;
    }
};

TEST_F(RangedWeaponTest, ReloadMovesWhatTheReserveHoldsUpToTheCapacity) {
    struct Case {
        int capacity, cartridge, reserve;
        bool finite;
        int cartridgeAfter, reserveAfter;
    };
    // With 3 of 12 loaded, 9 are wanted. A reserve of 5 gives all it has, 3 + 5 = 8, and one of 50
    // keeps 50 - 9 = 41. An endless reserve fills the cartridge and stays at 5, and a full
    // cartridge takes nothing.
    for (const Case c : {Case{12, 3, 5, true, 8, 0}, Case{12, 3, 50, true, 12, 41}, Case{12, 3, 5, false, 12, 5},
                         Case{12, 12, 5, true, 12, 5}}) {
        RangedWeapon* w = Shooter(c.capacity, c.cartridge, c.reserve);
        w->IsFiniteAmmo = c.finite;
        // Called directly, so the sum is checked without waiting for a reload.
        w->RechargeFinish();
        EXPECT_EQ(w->ammoInCartridgeCount, c.cartridgeAfter) << c.cartridge << "/" << c.reserve;
        EXPECT_EQ(w->AmmoOutOfCartridgeCount, c.reserveAfter) << c.cartridge << "/" << c.reserve;
    }
}

TEST_F(RangedWeaponTest, AnEmptyCartridgeReloadsInTimeAndAnEmptyReserveStaysIdle) {
    RangedWeapon* w = Shooter(12, 1, 5);
    w->RechargeDelay = 0.5f;
    Frames(1);
    EXPECT_EQ(w->GetRangedAttackState(), RangedAttackState::Shoot);
    w->Attack(w->WeaponOwner(), engine::Vec3{0, 0, 1});
    // 0.2 s after the last round: the attack delay of 0.1 s is over and the reload of 0.5 s is
    // not.
    Frames(10);
    EXPECT_EQ(w->GetRangedAttackState(), RangedAttackState::Recharge);
    Frames(30);
    // The reserve held 5, so 5 are loaded and not the full 12.
    EXPECT_EQ(w->ammoInCartridgeCount, 5);
    EXPECT_EQ(w->GetRangedAttackState(), RangedAttackState::Shoot);
    w->ammoInCartridgeCount = 0;
    w->AmmoOutOfCartridgeCount = 0;
    // With nothing left to load the gun must report Idle; Recharge would announce a reload that
    // can't bring anything.
    EXPECT_EQ(w->GetRangedAttackState(), RangedAttackState::Idle);
}

TEST_F(RangedWeaponTest, AShotgunCastsOnePelletPerBulletForOneCartridge) {
    RangedWeapon* w = Shooter(6, 6, 0);
    w->RangedWeaponType = RangedWeaponType::Shotgun;
    w->ScatterAngle = 3.f;
    w->Start();
    // A face of 6 x 6 units is wide enough that no pellet misses at this scatter, so casts and
    // hits can be compared one to one.
    Dummy* target = MakeDummy("Target", {0, 1, 10}, {6, 6, 1}, 1000.f);
    Frames(1);
    int casts = 0, events = 0;
    // This event comes once for every pellet, not once for every pull of the trigger, as the count
    // of 8 below shows.
    w->AfterAttackEvent = [&](Weapon*) { ++casts; };
    w->InflictDamageEvent = [&](Weapon*, HitEntity*, HitEntity* victim, const engine::Vec3&, const engine::Vec3&,
                                float) {
        EXPECT_EQ(victim, target);
        ++events;
    };
    w->Attack(w->WeaponOwner(), engine::Vec3{0, 0, 1});
    EXPECT_EQ(casts, 8);
    EXPECT_EQ(events, 8);
    EXPECT_EQ(w->ammoInCartridgeCount, 5);
    // The eight pellets count as a single shot, just as they cost a single cartridge: 6 - 1 = 5.
    EXPECT_EQ(CombatStats::Shots, 1);
    // On cooldown nothing more is spent.
    w->Attack(w->WeaponOwner(), engine::Vec3{0, 0, 1});
    EXPECT_EQ(w->ammoInCartridgeCount, 5);
}

TEST_F(RangedWeaponTest, TheOwnerNeverBlocksItsOwnShotButAFriendRefusesIt) {
    // Through the scene's aiming service, as in the game.
    auto* aim = engine::GameObject::Create("TargetManager")->AddComponent<Game::Character::TargetManager>();
    aim->ShootingLayerMask = engine::Layers::kDefaultRaycast;
    WeaponController* wc = MakePlayer();
    // A collider on the player himself gives the shot and the aim a body of their own side that
    // they have to ignore.
    auto* body = wc->gameObject().AddComponent<engine::BoxCollider>(engine::Vec3{1, 2, 1});
    wc->gameObject().SetLayer(engine::PhysicsLayer::Character);
    (void)body;
    auto* camGo = engine::GameObject::Create("Camera");
    camGo->SetTag("MainCamera");
    // Two units behind the player, so that he stands between the camera and the enemy.
    camGo->transform().SetPosition({0, 1, -2});
    camGo->AddComponent<engine::Camera>();
    auto* gun = engine::GameObject::Create("Gun", &wc->gameObject().transform())->AddComponent<RangedWeapon>();
    gun->transform().SetLocalPosition({0, 1, 0.6f});
    gun->AmmoCartridgeCapacity = 10;
    gun->IsFiniteAmmo = false;
    wc->WeaponSet.Slots = {{WeaponSlotTypes::None, nullptr, gun}};
    wc->Initialization();
    Dummy* enemy = MakeDummy("Enemy", {0, 0, 8});
    Frames(2);
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Shoot);
    wc->Attack();
    // The two calls together make one shot: one hit and 10 - 1 = 9 rounds. The cartridge empties
    // even though the reserve is endless.
    wc->AttackWithWeapon();
    EXPECT_EQ(enemy->hits, 1);
    EXPECT_EQ(gun->ammoInCartridgeCount, 9);
    // 1.2 s let the cooldown run out, so that the state read next is about the friend and not
    // about the last shot.
    Frames(60);
    enemy->Faction = Game::Factions::Faction::Player;  // now on the player's side
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::ShootInFriendly);
}

// A character's gun looks for a friend in its line of fire at the look period, and always at a
// shot: a friend who steps in between two looks is never shot.
TEST_F(RangedWeaponTest, ACharacterLooksForAFriendInItsLineAtARateAndAlwaysBeforeAShot) {
    RangedWeapon* w = Shooter(10, 10, 0);
    w->IsFiniteAmmo = false;
    w->Start();
    // Six units to the side of the line of fire, so the first look finds nobody in the way.
    Dummy* friendBody = MakeDummy("Friend", {6, 1, 5});
    friendBody->Faction = Game::Factions::Faction::Gang;
    Frames(1);
    EXPECT_EQ(w->GetRangedAttackState(), RangedAttackState::Shoot);
    friendBody->transform().SetPosition({0, 1, 5});  // into the line
    Frames(1);
    EXPECT_EQ(w->GetRangedAttackState(), RangedAttackState::Shoot);  // the last look's answer
    w->Attack(w->WeaponOwner(), engine::Vec3{0, 0, 1});
    // The refused shot costs no round, and the look it made replaces the old answer.
    EXPECT_EQ(w->ammoInCartridgeCount, 10);
    EXPECT_EQ(friendBody->hits, 0);
    EXPECT_EQ(w->GetRangedAttackState(), RangedAttackState::ShootInFriendly);  // the shot's look

    friendBody->transform().SetPosition({6, 1, 5});  // out again: seen at the next look
    Frames(1);
    EXPECT_EQ(w->GetRangedAttackState(), RangedAttackState::ShootInFriendly);
    // Six frames, 0.12 s, since the friend stepped out: by then the next look has fallen due and
    // cleared the line.
    Frames(5);
    EXPECT_EQ(w->GetRangedAttackState(), RangedAttackState::Shoot);
    w->Attack(w->WeaponOwner(), engine::Vec3{0, 0, 1});
    EXPECT_EQ(w->ammoInCartridgeCount, 9);
}

TEST_F(RangedWeaponTest, ALauncherFiredAtPointBlankHitsAndExplodesAtTheAimPoint) {
    // The blast is registered before the rocket, whose template asks for it by name.
    engine::Templates::Register("TestBlast", [](engine::GameObject& root) {
        auto* e = root.AddComponent<Game::Effects::Explosion>();
        e->MaxDamage = 100;
        e->ExplosionRange = 3;
    });
    engine::Templates::Register("TestRocket", [](engine::GameObject& root) {
        root.AddComponent<engine::SphereCollider>(0.1f);
        root.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        auto* p = root.AddComponent<BallisticProjectile>();
        p->ProjectileDamage = 40;
        p->ExplosionPrefab = engine::Templates::Get("TestBlast");
    });
    WeaponController* wc = MakePlayer();
    auto* camGo = engine::GameObject::Create("Camera");
    camGo->SetTag("MainCamera");
    camGo->transform().SetPosition({0, 1, 0});
    camGo->AddComponent<engine::Camera>();
    auto* launcher = engine::GameObject::Create("Launcher", &wc->gameObject().transform())
                         ->AddComponent<RangeWeaponProjectile>();
    launcher->transform().SetLocalPosition({0, 1, 0.1f});
    launcher->Projectile = engine::Templates::Get("TestRocket");
    launcher->AmmoCartridgeCapacity = 1;
    launcher->IsFiniteAmmo = false;
    wc->WeaponSet.Slots = {{WeaponSlotTypes::None, nullptr, launcher}};
    wc->Initialization();
    // Its near face lies at 0.9 - 0.1 = 0.8, only 0.7 units ahead of the launcher.
    Dummy* wall = MakeDummy("Wall", {0, 1, 0.9f}, {4, 4, 0.2f}, 1000.f);
    Frames(2);
    wc->Attack();
    wc->AttackWithWeapon();
    // No frame has run since the shot, so the explosion happened within the call itself and not
    // after a flight.
    EXPECT_EQ(CombatStats::Explosions, 1);
    EXPECT_EQ(wall->hits, 2);  // the direct hit, then the blast at its surface
    // The blast goes off at the wall's surface, at distance 0, and so adds its full 100 to the
    // direct 40.
    EXPECT_FLOAT_EQ(wall->Health.Current, 1000.f - 40.f - 100.f);
    const auto* pool = PoolManager::Instance()->Config("TestRocket");
    // Either no pool for rockets was ever made or none of its rockets is out: both mean that no
    // rocket is left flying.
    EXPECT_TRUE(!pool || pool->ItemsInUse == 0);
}

TEST_F(RangedWeaponTest, AMinigunSpinsUpForItsWholeSpinTimeHoweverOftenItIsAsked) {
    auto* go = engine::GameObject::Create("Gunner");
    go->AddComponent<HitEntity>()->Faction = Game::Factions::Faction::Gang;
    auto* w = engine::GameObject::Create("Minigun", &go->transform())->AddComponent<MinigunRangedWeapon>();
    w->RotateToShooting = 1.f;
    w->AttackDelay = 0.05f;
    w->AmmoCartridgeCapacity = 100;
    w->IsFiniteAmmo = false;
    w->Init();
    int steps = 0;
    // The limit of 200 steps, 4 s, ends the loop if the gun never gets ready, and the check below
    // then fails.
    for (; steps < 200; ++steps) {
        // Asked three times a step, as the player, the animation and the shot itself do.
        RangedAttackState s = w->GetRangedAttackState();
        w->GetRangedAttackState();
        w->GetRangedAttackState();
        if (s == RangedAttackState::Shoot) break;
        Frames(1);
    }
    // One second of spinning plus the attack delay of 0.05 s. If each question moved the spin on,
    // three a step would have it ready in about a third of the time.
    EXPECT_NEAR(steps * 0.02, 1.0 + 0.05, 0.1);
    // Released: it keeps spinning for its cooldown and a second, then slows down.
    const float top = w->currentRotateSpeed;
    // 0.8 s is still within the 1.05 s of full spin; the next 40 frames, 1.6 s in all, go past it.
    Frames(40);
    EXPECT_FLOAT_EQ(w->currentRotateSpeed, top);
    Frames(40);
    EXPECT_LT(w->currentRotateSpeed, top);
}

TEST_F(RangedWeaponTest, AStaminaPaidGunShowsAndPaysShotsInStamina) {
    PlayerStat(Game::Character::Stats::StatsList::Stamina, 100.f);
    stats_->stamina.Max = 100.f;
    // SetAmount takes a change, not a new value, hence the subtraction that brings stamina to 35.
    stats_->stamina.SetAmount(35.f - stats_->stamina.Current);
    WeaponController* wc = MakePlayer();
    auto* gun = engine::GameObject::Create("Blaster", &wc->gameObject().transform())->AddComponent<RangedWeapon>();
    gun->EnergyCost = 10.f;
    gun->AttackDelay = 0.01f;
    gun->Init();
    // Whole shots only: 35 / 10 gives 3, and the 25 left after one shot give 2.
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 3);
    gun->Attack(player, engine::Vec3{0, 0, 1});
    EXPECT_FLOAT_EQ(stats_->stamina.Current, 25.f);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 2);
}

}  // namespace
