// The player's weapon controller: strikes through the animation hook, the slot rules and the
// reserve ammunition its firearms share.
#include "combat/AmmoManager.h"
#include "combat/JointAmmoContainer.h"
#include "combat/MeleeDamageTrigger.h"
#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/ShootingAssistant.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Templates.h"
#include "missions/GameItemAmmo.h"
#include "missions/GameItemWeapon.h"
#include "missions/PlayerStoreProfile.h"
#include "missions/ShopManager.h"
#include "tests/combat/weapons/WeaponFixture.h"

using namespace weapons_test;
using namespace Game::Weapons;
using Game::Character::CharacterController::MeleeAttackState;
using Game::Character::Stats::StatsList;

namespace {

// Lets a test strike without a real animation clip. MakeBat builds the weapon, PlayerWithBat puts
// it into a slot of a fresh player, and Strike drives the animation hook by hand; the trigger box
// then meets the dummies while Frames steps the world.
class WeaponControllerTest : public WeaponFixture {
protected:
    // A bat held in front of the player: its one strike switches a trigger box on.
    MeleeWeapon* MakeBat(engine::GameObject& holder, float damage) {
        auto* go = engine::GameObject::Create("Bat", &holder.transform());
        auto* bat = go->AddComponent<MeleeWeapon>();
        bat->Damage = damage;
        bat->AttackDelay = 0.5f;
        auto* trig = engine::GameObject::Create("BatTrigger", &go->transform());
        // The box is 1.5 wide and sits 1 ahead of the holder, so with the player at the origin it
        // spans z 0.25 to 1.75. A dummy at z 1.5 with a depth of 1 starts at z 1.0 and is
        // therefore within reach.
        trig->transform().SetLocalPosition({0, 1, 1});
        trig->AddComponent<engine::BoxCollider>(engine::Vec3{1.5f, 1.5f, 1.5f})->SetIsTrigger(true);
        // MakeDummy adds a collider but no rigidbody, so this kinematic one supplies the body of
        // the pair without letting gravity pull the box away from the bat.
        trig->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* t = trig->AddComponent<MeleeDamageTrigger>();
        // The row ties a state to the trigger it switches on and to an animation length of 0.5 s.
        // The bat has no other row, which is what lets a test strike with a state it doesn't know.
        bat->MeleeAnimations = {{MeleeAttackState::BattleAxeHit1, t, 0.5f}};
        go->SetActive(false);
        return bat;
    }

    // The melee state of the animation: entered with the integer "Melee", then updated.
    void Strike(WeaponController& wc, MeleeAttackState state) {
        // The parameter has to exist in the controller, and hold the state's number, before the
        // hook is entered, because the integer is how the hook learns which strike is meant.
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddInt("Melee");
        controller->AddLayer("Base Layer").AddState("Idle");
        auto* animator = wc.gameObject().AddComponent<engine::Animator>(controller);
        animator->SetInteger("Melee", static_cast<int>(state));
        MeleeHitAssistant hook;
        engine::AnimatorStateInfo info;
        hook.OnStateEnter(*animator, info, 0);
        hook.OnStateUpdate(*animator, info, 0);
        hook.OnStateUpdate(*animator, info, 0);  // once per entry
    }

    // Slot 0 stays empty and slot 1 holds the bat as a ready instance. The slots are filled before
    // Initialization so that the controller sets up the bat too, and ChooseSlot then makes it the
    // current weapon, since MakeBat leaves it inactive.
    WeaponController* PlayerWithBat(float damage) {
        WeaponController* wc = MakePlayer();
        MeleeWeapon* bat = MakeBat(wc->gameObject(), damage);
        wc->WeaponSet.Slots = {{WeaponSlotTypes::None}, {WeaponSlotTypes::Melee, nullptr, bat}};
        wc->Initialization();
        wc->ChooseSlot(1);
        return wc;
    }
};

TEST_F(WeaponControllerTest, BatStrikeThroughTheAnimationHookDealsTheMeleeStatTimesItsDamage) {
    // The stat multiplies the weapon's own damage: 20 * 1.5 = 30, which takes the dummy from 100
    // to 70.
    PlayerStat(StatsList::MeleeWeaponDamage, 1.5f);
    WeaponController* wc = PlayerWithBat(20.f);
    Dummy* dummy = MakeDummy("Dummy", {0, 0, 1.5f});
    Strike(*wc, MeleeAttackState::BattleAxeHit1);
    // 40 frames of 0.02 s make 0.8 s, longer than the 0.5 s animation, so both the hit and the
    // switching off of the trigger fall within the wait.
    Frames(40);
    EXPECT_EQ(dummy->hits, 1);
    EXPECT_FLOAT_EQ(dummy->LastDamage, 30.f);
    EXPECT_FLOAT_EQ(dummy->Health.Current, 70.f);
    // The trigger is off again once the animation is over.
    auto* melee = dynamic_cast<MeleeWeapon*>(wc->CurrentWeapon());
    ASSERT_NE(melee, nullptr);
    EXPECT_FALSE(melee->MeleeAnimations[0].DamageTrigger->AttackStatus());
}

TEST_F(WeaponControllerTest, TwoCollidersOfOneEntityTakeOneHitAndAnotherStateStrikesNothing) {
    PlayerStat(StatsList::MeleeWeaponDamage, 1.f);
    WeaponController* wc = PlayerWithBat(20.f);
    Dummy* dummy = MakeDummy("Dummy", {0, 0, 1.5f});
    auto* part = engine::GameObject::Create("Arm", &dummy->transform());
    part->SetLayer(engine::PhysicsLayer::Character);
    // Relative to the dummy at z 1.5 the arm ends up at z 1.2, inside the reach of the bat's box
    // together with the torso. Both colliders belong to one entity, so counting per collider would
    // give two hits and a health of 60 instead of 80.
    part->transform().SetLocalPosition({0.3f, 1.f, -0.3f});
    part->AddComponent<engine::BoxCollider>(engine::Vec3{0.5f, 0.5f, 0.5f});
    // The bat has no row for this state, so no trigger goes on. It comes before the real strike so
    // that the hit count is still zero when it is checked.
    Strike(*wc, MeleeAttackState::PunchLeft1);
    Frames(40);
    EXPECT_EQ(dummy->hits, 0);
    Strike(*wc, MeleeAttackState::BattleAxeHit1);
    Frames(40);
    EXPECT_EQ(dummy->hits, 1);
    EXPECT_FLOAT_EQ(dummy->Health.Current, 80.f);
}

// UpdateDelay divides the times by the speed: 1 / 1.25 = 0.8 for the cooldown and for the
// animation length alike, so the two stay in step. A speed of 0 leaves both as they were instead
// of dividing by it.
TEST(MeleeWeaponStats, AttackSpeedShortensTheCooldownAndNeverSlowsItAgain) {
    engine::World::Reset();
    auto* bat = engine::GameObject::Create("Bat")->AddComponent<MeleeWeapon>();
    bat->AttackDelay = 1.f;
    bat->MeleeAnimations = {{MeleeAttackState::PunchLeft1, nullptr, 1.f}};
    bat->InitUpgrades();
    bat->UpdateDelay(1.25f);
    EXPECT_FLOAT_EQ(bat->AttackDelay, 0.8f);
    EXPECT_FLOAT_EQ(bat->MeleeAnimations[0].AnimationLength, 0.8f);
    bat->UpdateDelay(0.f);  // a missing stat row must not stop the weapon
    EXPECT_FLOAT_EQ(bat->AttackDelay, 0.8f);
    bat->MeleeAnimations.clear();
    // Puts the last attack far into the past, so the cooldown can't be the reason for None; the
    // empty animation list is.
    bat->lastAttackTime = -100;
    EXPECT_EQ(bat->GetMeleeAttackState(), MeleeAttackState::None);
    engine::World::Reset();
}

// Gives the player three slots: 0 with the fists as a ready instance, 1 for melee and 2 for an
// additional weapon, both empty. The item IDs 7 and 9 are what EquipWeapon hands back and what the
// loadout stores, where 0 stands for an empty slot.
class EquipTest : public WeaponControllerTest {
protected:
    void SetUp() override {
        WeaponControllerTest::SetUp();
        // The items refer to a template rather than to a live weapon, so the controller can make
        // its own instance when it equips one. The template name lets a test tell where that
        // instance came from.
        engine::Templates::Register("TestPistol", [](engine::GameObject& root) {
            auto* w = root.AddComponent<RangedWeapon>();
            w->Type = WeaponTypes::Pistol;
            w->AmmoCartridgeCapacity = 12;
        });
        engine::Templates::Register("TestBat", [](engine::GameObject& root) {
            root.AddComponent<MeleeWeapon>()->Type = WeaponTypes::Melee;
        });
        // The loadout is static and would otherwise carry entries over from the test before.
        Game::Shop::PlayerStoreProfile::CurrentLoadout = Game::Shop::Loadout::New();
        items = engine::GameObject::Create("Items");
        pistol = items->AddComponent<Game::Items::GameItemWeapon>();
        pistol->ID = 7;
        pistol->Weapon = engine::Templates::Get("TestPistol");
        bat = items->AddComponent<Game::Items::GameItemWeapon>();
        bat->ID = 9;
        bat->Weapon = engine::Templates::Get("TestBat");
        wc = MakePlayer();
        fists = MakeBat(wc->gameObject(), 5.f);
        wc->WeaponSet.Slots = {{WeaponSlotTypes::None, nullptr, fists}, {WeaponSlotTypes::Melee}, {WeaponSlotTypes::Additional}};
        wc->Initialization();
    }
    engine::GameObject* items = nullptr;
    Game::Items::GameItemWeapon *pistol = nullptr, *bat = nullptr;
    WeaponController* wc = nullptr;
    MeleeWeapon* fists = nullptr;
};

TEST_F(EquipTest, SlotIndexOutsideTheSlotsIsRefused) {
    // The valid indexes are 0 to 2, so -1 and 3 lie just outside either end. A refusal returns -1,
    // which can't be mistaken for the 0 of an empty slot, and must leave the loadout and the
    // current weapon alone.
    for (int slot : {-1, 3, 100}) EXPECT_EQ(wc->EquipWeapon(pistol, slot, false), -1) << slot;
    EXPECT_TRUE(Game::Shop::PlayerStoreProfile::CurrentLoadout.Weapons.empty());
    EXPECT_EQ(wc->CurrentWeapon(), fists);
}

TEST_F(EquipTest, EquipReturnsThePreviousItemAndIntoTheCurrentSlotSwitchesToTheFistsFirst) {
    EXPECT_EQ(wc->EquipWeapon(pistol, 2, false), 0);
    wc->ChooseSlot(2);
    Weapon* first = wc->CurrentWeapon();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().TemplateName(), "TestPistol");
    // Slot 2 is now the current one and holds item 7, so that ID comes back even though the new
    // item is the same. The old instance is being replaced while in hand, hence the change to the
    // fists; the new pistol is not drawn by itself.
    EXPECT_EQ(wc->EquipWeapon(pistol, 2, false), 7);
    EXPECT_EQ(wc->CurrentWeapon(), fists);
    EXPECT_EQ(Game::Shop::PlayerStoreProfile::CurrentLoadout.Weapons.at("WeaponSlot2"), 7);
    // An empty slot leaves no current weapon, and attack requests are ignored then.
    wc->ChooseSlot(1);
    EXPECT_EQ(wc->CurrentWeapon(), nullptr);
    wc->Attack();
    EXPECT_EQ(wc->attackTargetParameters.AttackMethod, AttackMethod::None);
    // Emptying a slot writes 0 under its key and keeps the key, so at() still finds it.
    wc->UnEquipWeapon(2);
    EXPECT_TRUE(wc->WeaponSlotIsEmpty(2));
    EXPECT_EQ(Game::Shop::PlayerStoreProfile::CurrentLoadout.Weapons.at("WeaponSlot2"), 0);
}

TEST_F(EquipTest, ALockedSetRefusesEveryChangeAndATemporaryWeaponStaysOutOfTheLoadout) {
    ASSERT_EQ(wc->EquipWeapon(bat, 1, false), 0);
    // While the set is locked, equipping returns -1, choosing slot 1 keeps the fists in hand
    // although the bat is there, and unequipping leaves the bat in its slot.
    wc->LockWeponSet();
    EXPECT_EQ(wc->EquipWeapon(pistol, 2, false), -1);
    wc->ChooseSlot(1);
    EXPECT_EQ(wc->CurrentWeapon(), fists);
    wc->UnEquipWeapon(1);
    EXPECT_FALSE(wc->WeaponSlotIsEmpty(1));
    wc->UnlockWeponSet();

    // The last argument marks the weapon as temporary. It gets the slot and unlimited ammunition,
    // but no loadout entry; after LoadLoadout the bat in slot 1 is still listed and the pistol
    // still isn't.
    EXPECT_EQ(wc->EquipWeapon(pistol, 2, true), 0);
    auto* given = dynamic_cast<RangedWeapon*>(wc->WeaponSet.Slots[2].WeaponInstance.Get());
    ASSERT_NE(given, nullptr);
    EXPECT_FALSE(given->IsFiniteAmmo);
    EXPECT_EQ(Game::Shop::PlayerStoreProfile::CurrentLoadout.Weapons.count("WeaponSlot2"), 0u);
    Game::Shop::PlayerStoreProfile::LoadLoadout();
    EXPECT_EQ(Game::Shop::PlayerStoreProfile::CurrentLoadout.Weapons.count("WeaponSlot2"), 0u);
    EXPECT_EQ(Game::Shop::PlayerStoreProfile::CurrentLoadout.Weapons.at("WeaponSlot1"), 9);
}

TEST_F(EquipTest, TwoPistolsShareOneReserveThatReloadsAndPutAwayStore) {
    auto* manager = engine::GameObject::Create("AmmoManager")->AddComponent<AmmoManager>();
    auto* ammo = items->AddComponent<Game::Items::GameItemAmmo>();
    ammo->ID = 500;
    ammo->AmmoType = AmmoTypes::mm9;
    // One stack is 30 rounds, which is what the reserve starts with and what a pickup adds. The
    // container has to be created before the pistols' Init, since that is where they are joined to
    // it.
    ammo->ShopVariables.PerStackAmount = 30;
    manager->CreateContainer(ammo);
    JointAmmoContainer* reserve = manager->GetContainer(AmmoTypes::mm9);
    ASSERT_NE(reserve, nullptr);
    EXPECT_EQ(reserve->gameObject().Name(), "mm9");

    auto makePistol = [&](const char* name) {
        auto* go = engine::GameObject::Create(name, &wc->gameObject().transform());
        auto* p = go->AddComponent<RangedWeapon>();
        p->AmmoType = AmmoTypes::mm9;
        p->AmmoCartridgeCapacity = 12;
        return p;
    };
    RangedWeapon* a = makePistol("A");
    RangedWeapon* b = makePistol("B");
    a->Init();  // loads its cartridge from the shared reserve
    b->Init();
    EXPECT_EQ(a->AmmoContainer.Get(), reserve);
    EXPECT_EQ(b->AmmoContainer.Get(), reserve);
    // Two cartridges of 12 came out of the 30, which leaves 6. The text shows a pistol's own
    // cartridge first and the shared reserve second.
    EXPECT_EQ(reserve->AmmoCount(), 6);
    EXPECT_EQ(a->AmmoCountText(), "12 / 6");
    EXPECT_EQ(b->AmmoCountText(), "12 / 6");
    // The stored count is kept under the ammo item's ID, 500, and covers the reserve without the
    // rounds sitting in cartridges.
    EXPECT_EQ(Game::Shop::ShopManager::GetBIValue(500, false), 6);
    a->DeInit();  // the cartridge goes back and is stored
    // Putting A away returns its 12 rounds, 6 + 12 = 18. B wasn't touched, yet its text changes
    // because it reads the shared container.
    EXPECT_EQ(b->AmmoCountText(), "12 / 18");
    EXPECT_EQ(Game::Shop::ShopManager::GetBIValue(500, false), 18);
    // A pickup is stored at once; a pickup of a type without a container changes nothing.
    manager->AddAmmo(AmmoTypes::mm9);
    manager->AddAmmo(AmmoTypes::Rocket);
    manager->AddAmmo(AmmoTypes::None);
    // Of the three pickups the one for mm9 counts: 18 + 30 = 48. Rocket has no container, and
    // asking for one doesn't create it.
    EXPECT_EQ(Game::Shop::ShopManager::GetBIValue(500, false), 48);
    EXPECT_EQ(manager->GetContainer(AmmoTypes::Rocket), nullptr);
}

}  // namespace
