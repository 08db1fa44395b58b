// The pickup service: drops by kind, the cap on lying pickups, and the taken set that spawn points
// read.
#include "missions/PickUpManager.h"

#include "core/PoolManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "hud/InGameLogManager.h"
#include "missions/BulletsPickup.h"
#include "missions/EnergyPickup.h"
#include "missions/HealthPickup.h"
#include "missions/MoneyPickup.h"
#include "player/PlayerInfoManager.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Templates;
using engine::World;
using Game::PickUps::PickUp;
using Game::PickUps::PickUpManager;
using HealthPackType = Game::PickUps::PickUpManager::HealthPackType;
using Game::Weapons::AmmoTypes;

namespace {

// Runs the pickup service with a real object pool and three templates: money, mm9 ammunition and a
// large medkit. Tests ask the manager for drops, then take them or add more, and read the taken
// set, the number of lying drops and whether the objects are active. Others follow a taken pickup
// on to the player's money, the ammunition reserve and the feed. SetUp has to fill Pickups before
// it calls Awake, as drops are served from the templates sorted there.
class PickUpManagerTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        Templates::Register("MoneyDrop",
                            [](GameObject& root) { root.AddComponent<Game::PickUps::MoneyPickup>(); });
        Templates::Register("Pistol ammo", [](GameObject& root) {
            root.AddComponent<Game::PickUps::BulletsPickup>()->BulletType = AmmoTypes::mm9;
        });
        Templates::Register("Medkit", [](GameObject& root) {
            root.AddComponent<Game::PickUps::HealthPickup>()->HealthPackType = HealthPackType::Large;
        });
        pool = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        // The fixture creates no object for the manager; Instance supplies one, with its template
        // list still to be filled.
        manager = PickUpManager::Instance();
        for (const char* name : {"MoneyDrop", "Pistol ammo", "Medkit"})
            manager->Pickups.emplace_back(Templates::Get(name));
        manager->Awake();  // sorts the templates set after creation
        // A frame of zero length lets the new components start without moving the game time on.
        World::Get().Frame(0);
    }
    void TearDown() override {
        World::Reset();
        PrefsFixture::TearDown();
    }

    PoolManager* pool = nullptr;
    PickUpManager* manager = nullptr;
};

TEST_F(PickUpManagerTest, DropsComeFromTheTemplateOfTheirKind) {
    PickUp* money = manager->GenerateMoneyOnPoint({1, 0, 2});
    ASSERT_NE(money, nullptr);
    EXPECT_NE(dynamic_cast<Game::PickUps::MoneyPickup*>(money), nullptr);
    EXPECT_EQ(money->transform().Position(), engine::Vec3(1, 0, 2));
    EXPECT_NE(
        dynamic_cast<Game::PickUps::BulletsPickup*>(manager->GenerateBulletsOnPoint({}, AmmoTypes::mm9)),
        nullptr);
    EXPECT_NE(dynamic_cast<Game::PickUps::HealthPickup*>(
                  manager->GenerateHealthPackOnPoint({}, HealthPackType::Large)),
              nullptr);
    // Drops of different kinds share one count.
    EXPECT_EQ(manager->DropedCount(), 3);
}

TEST_F(PickUpManagerTest, MissingTemplatesRaiseTheirMessages) {
    struct Case {
        const char* message;
        std::function<void()> drop;
    };
    // Ammunition and medkit templates do exist, but for mm9 and Large only, so the first two cases
    // show that the subtype must match too. Energy has no template at all.
    const Case cases[] = {
        {"Pickup bullets for weapon Rocket not assigned!",
         [&] { manager->GenerateBulletsOnPoint({}, AmmoTypes::Rocket); }},
        {"Pickup for Helathpack type of Small not assigned!",
         [&] { manager->GenerateHealthPackOnPoint({}, HealthPackType::Small); }},
        {"Pickup Energy not assigned!", [&] { manager->GenerateEnergyOnPoint({}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            c.drop();
            // Reached only if the drop returned normally. Catching by hand, not with a throw
            // assertion, lets the test compare the message text.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // SetUp registers a money template, so this message can appear only after the list is emptied.
    // Awake has to run again, since it sorts the templates into the kinds that drops are served
    // from.
    manager->Pickups.clear();
    manager->Awake();
    try {
        manager->GenerateMoneyOnPoint({});
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Pickup Money not assigned!");
    }
}

TEST_F(PickUpManagerTest, TakenPickupIsReportedUntilItsObjectIsUsedAgain) {
    PickUp* money = manager->GenerateMoneyOnPoint({});
    EXPECT_FALSE(manager->PickupWasTaked(money));
    bool takenWhenReturned = false;
    // The callback runs inside TakePickUp, just before the object goes back to the pool. The
    // pickup has to be marked as taken by then, or a spawn point asking at that moment would be
    // told that nobody took it.
    pool->AddBeforeReturnEvent(&money->gameObject(), {this, "spawn point", [&](GameObject*) {
                                                          takenWhenReturned = manager->PickupWasTaked(money);
                                                      }});
    money->TakePickUp();
    EXPECT_TRUE(takenWhenReturned);  // what a spawn point reads as its object goes back
    EXPECT_TRUE(manager->PickupWasTaked(money));
    EXPECT_FALSE(money->gameObject().ActiveSelf());
    EXPECT_EQ(manager->DropedCount(), 0);

    // The same pooled object taken again, as a spawn point takes it, starts untaken.
    auto* again = pool->GetFromPool<PickUp>(Templates::Get("MoneyDrop"));
    // The next check means something only if the pool returned the same object: the mark left from
    // the first take has to be gone, or a fresh pickup would look collected.
    ASSERT_EQ(again, money);
    EXPECT_FALSE(manager->PickupWasTaked(again));
}

TEST_F(PickUpManagerTest, TheTwentyFirstDropRemovesTheOldest) {
    std::vector<PickUp*> drops;
    for (int i = 0; i < PickUpManager::MaxPlacedPickups; ++i)
        drops.push_back(manager->GenerateMoneyOnPoint({}));
    EXPECT_EQ(manager->DropedCount(), 20);
    // One more than the cap of 20: the oldest drop goes as this one arrives, so the count stays at
    // 20.
    PickUp* newest = manager->GenerateMoneyOnPoint({});
    EXPECT_EQ(manager->DropedCount(), 20);
    // A drop removed by the cap is reported as taken, just like one that was picked up.
    EXPECT_TRUE(manager->PickupWasTaked(drops.front()));
    // Still inactive after the new drop was made, so the newest one does not reuse this object.
    EXPECT_FALSE(drops.front()->gameObject().ActiveSelf());
    EXPECT_FALSE(manager->PickupWasTaked(drops[1]));
    EXPECT_TRUE(drops[1]->gameObject().ActiveSelf());
    EXPECT_TRUE(newest->gameObject().ActiveSelf());
}

TEST_F(PickUpManagerTest, MoneyPickupPaysWithinBoundsAndFeedsTheAmount) {
    using Game::Character::PlayerInfoManager;
    auto* feed = GameObject::Create("Feed")->AddComponent<Game::GlobalComponent::InGameLogManager>();
    PlayerInfoManager::SetVipLevel(0);
    const int before = PlayerInfoManager::Money();
    // Each drop is taken at once, so the 30 of them never reach the cap of 20 and all are paid.
    for (int i = 0; i < 30; ++i) manager->GenerateMoneyOnPoint({})->TakePickUp();
    ASSERT_EQ(feed->MessageStack().size(), 30u);
    int fed = 0;
    for (const auto& line : feed->MessageStack()) {
        // std::stoi stops at the first character that is not a digit, so "25$" reads as 25.
        fed += std::stoi(line.text);
        ASSERT_EQ(line.text.back(), '$');
        const int amount = std::stoi(line.text);
        EXPECT_GE(amount, PickUpManager::MinMoney);
        EXPECT_LE(amount, PickUpManager::MaxMoney);
    }
    // The sum of the fed amounts has to match the change in the balance, so no line may show a
    // different amount than was paid.
    EXPECT_EQ(PlayerInfoManager::Money() - before, fed);
}

}  // namespace

#include "combat/AmmoManager.h"
#include "combat/JointAmmoContainer.h"
#include "missions/GameItemAmmo.h"
#include "missions/ItemsManager.h"

namespace {

TEST_F(PickUpManagerTest, AmmunitionPickupRefillsTheReserveOfItsType) {
    auto* feed = GameObject::Create("Feed")->AddComponent<Game::GlobalComponent::InGameLogManager>();
    auto* ammo = GameObject::Create("AmmoManager")->AddComponent<AmmoManager>();
    auto* catalogue = GameObject::Create("ItemsManager")->AddComponent<Game::Items::ItemsManager>();
    auto* pistolAmmo =
        GameObject::Create("9mm", &catalogue->transform())->AddComponent<Game::Items::GameItemAmmo>();
    pistolAmmo->ID = 40;
    pistolAmmo->AmmoType = AmmoTypes::mm9;
    pistolAmmo->ShopVariables.PerStackAmount = 24;
    // Must follow the item's setup and the creation of AmmoManager: the reserve is made in this
    // call and starts with one stack of 24.
    catalogue->Init();  // the ammunition item asks for its reserve
    Game::Weapons::JointAmmoContainer* reserve = ammo->GetContainer(AmmoTypes::mm9);
    ASSERT_NE(reserve, nullptr);
    EXPECT_EQ(reserve->gameObject().Name(), "mm9");
    EXPECT_EQ(reserve->AmmoCount(), 24);

    manager->GenerateBulletsOnPoint({}, AmmoTypes::mm9)->TakePickUp();
    // One pickup adds one stack: 24 + 24 = 48.
    EXPECT_EQ(reserve->AmmoCount(), 48);
    ASSERT_EQ(feed->MessageStack().size(), 1u);
    // The line names the ammunition type and gives no amount.
    EXPECT_EQ(feed->MessageStack()[0].text, "mm9 ammo");

    // Neither type has a reserve, so both calls must leave everything as it was, including the 48
    // rounds of mm9.
    ammo->AddAmmo(AmmoTypes::None);
    ammo->AddAmmo(AmmoTypes::Rocket);  // no reserve of that type: none is made
    EXPECT_EQ(ammo->GetContainer(AmmoTypes::Rocket), nullptr);
    EXPECT_EQ(reserve->AmmoCount(), 48);
}

}  // namespace
