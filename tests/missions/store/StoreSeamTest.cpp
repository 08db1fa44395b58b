// What the progress resets and the save migration use of the shop, the store profile and the
// training.
#include "core/BaseProfile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "missions/PlayerStoreProfile.h"
#include "missions/ShopManager.h"
#include "missions/TrainingManager.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using core::BaseProfile;
using Game::Shop::PlayerStoreProfile;
using Game::Shop::ShopManager;

namespace {

// Checks stored shop, weapon and training state: what a lookup gives when nothing is there, and
// what each clearing call removes or leaves. Except for the instance test, the tests write profile
// values and use static calls, with no scene objects. The world is reset on both sides, so a store
// profile component made by one test is gone before the next.
class StoreSeamTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
    }
    void TearDown() override {
        engine::World::Reset();
        PrefsFixture::TearDown();
    }
};

TEST_F(StoreSeamTest, StoreProfileInstanceFailsWithFixedMessageUntilOneExists) {
    try {
        PlayerStoreProfile::Instance();
        // Reached only if Instance returned instead of throwing.
        ADD_FAILURE() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "PlayerStoreProfile is not initialized");
    }
    auto* p = engine::GameObject::Create("Player")->AddComponent<PlayerStoreProfile>();
    EXPECT_EQ(PlayerStoreProfile::Instance(), p);
}

TEST_F(StoreSeamTest, OldWeaponFlagsReadWithDefaultFalse) {
    BaseProfile::StoreValue(true, "Glock");
    EXPECT_TRUE(PlayerStoreProfile::GetOldWeapon("Glock"));
    // This name was never stored, so the answer is the default.
    EXPECT_FALSE(PlayerStoreProfile::GetOldWeapon("Magnum"));
}

TEST_F(StoreSeamTest, ClearingKeepsTheBoughtCountsAndTheRest) {
    const std::vector<int32_t> ids{3, 7}, counts{1, 2};
    // Both purchase lists get the same ids, so clearing one shows whether the other was touched.
    for (const char* k : {"BoughtItemsKeys", "GemsBoughtItemsKeys"}) BaseProfile::StoreArray(ids, k);
    for (const char* k : {"BoughtItemsValues", "GemsBoughtItemsValues"}) BaseProfile::StoreArray(counts, k);
    BaseProfile::StoreArray(std::vector<std::string>{"Intro"}, "CompletedTrainingsArray");
    BaseProfile::StoreValue(5, "Loadout");

    // With true, only the plain ids go and the gem ids stay; the call without an argument below
    // clears those as well.
    ShopManager::ClearBI(true);
    EXPECT_TRUE(BaseProfile::ResolveArray<int32_t>("BoughtItemsKeys").empty());
    EXPECT_EQ(BaseProfile::ResolveArray<int32_t>("GemsBoughtItemsKeys"), ids);
    ShopManager::ClearBI();
    EXPECT_TRUE(BaseProfile::ResolveArray<int32_t>("GemsBoughtItemsKeys").empty());
    // The ids are gone by now, yet both count arrays still hold 1 and 2.
    EXPECT_EQ(BaseProfile::ResolveArray<int32_t>("BoughtItemsValues"), counts);
    EXPECT_EQ(BaseProfile::ResolveArray<int32_t>("GemsBoughtItemsValues"), counts);

    Game::GlobalComponent::Training::TrainingManager::ClearCompletedTrainingsInfo();
    EXPECT_TRUE(BaseProfile::ResolveArray<std::string>("CompletedTrainingsArray").empty());
    PlayerStoreProfile::ClearLoadout();
    // Here the key itself is gone, which is more than reading back as empty.
    EXPECT_FALSE(BaseProfile::HasKey("Loadout"));
}

}  // namespace
