// The ability slots: switching items on and off, the mirror in the stored equipped set, loading it
// back, the outfit check, and the progress reset.
#include "player/PlayerAbilityManager.h"

#include "core/BaseProfile.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "missions/GameItemAbility.h"
#include "missions/ItemsManager.h"
#include "missions/PlayerStoreProfile.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using engine::World;
using Game::Character::Superpowers::PlayerAbilityManager;
using Game::Items::GameItemAbility;
using Game::Items::GameItemSkin;
using Game::Items::ItemsManager;
using Game::Shop::Loadout;
using Game::Shop::PlayerStoreProfile;

namespace {

// Checks how abilities move between the static slots, the current loadout and its stored text. The
// fixture fills a catalogue with one outfit, two active and two passive abilities, each of which
// writes its switching on or off to this shared log, so tests can compare the exact order of
// calls. Slots, loadout and log outlive a single test, so set-up resets them all. Tests clear the
// log midway to leave their own preparation out of the comparison.
std::vector<std::string> g_log;

struct LoggingAbility : GameItemAbility {
    void Enable() override { g_log.push_back("on " + std::to_string(ID)); }
    void Disable() override { g_log.push_back("off " + std::to_string(ID)); }
};

class AbilitySlotsTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        // The slots and the loadout are static and would otherwise carry over from the test
        // before.
        PlayerAbilityManager::ClearAbilities();
        PlayerStoreProfile::CurrentLoadout = Loadout::New();
        catalogue = GameObject::Create("ItemsManager")->AddComponent<ItemsManager>();
        outfit = Item<GameItemSkin>(50);
        fly = Ability(7, true);
        kick = Ability(8, true);
        climb = Ability(9, false);
        landing = Ability(10, false);
        // Runs after the items are made and have their ids, so the catalogue can find them when
        // slots are loaded by id.
        catalogue->Init();
        g_log.clear();
    }
    void TearDown() override {
        // Slots are emptied while the items they refer to still exist; the world goes afterwards.
        PlayerAbilityManager::ClearAbilities();
        World::Reset();
        PrefsFixture::TearDown();
    }
    template <typename T>
    T* Item(int id) {
        // Items hang under the catalogue's own object, and the id is set before the catalogue's
        // Init.
        auto* item =
            GameObject::Create("Item" + std::to_string(id), &catalogue->transform())->AddComponent<T>();
        item->ID = id;
        return item;
    }
    LoggingAbility* Ability(int id, bool active) {
        auto* a = Item<LoggingAbility>(id);
        // This flag decides which set of slots AddAbility uses: 7 and 8 go to the active ones, 9
        // and 10 to the passive ones.
        a->IsActive = active;
        return a;
    }
    static std::string StoredLoadout() {
        // The fallback text tells a set that was never stored, or was deleted, from a stored empty
        // one.
        return engine::Prefs::GetString(std::string(core::BaseProfile::kPrefix) + "Loadout", "<none>");
    }
    // A text of n characters or fewer comes back whole, which keeps the subtraction from wrapping
    // below zero.
    static std::string Tail(const std::string& text, size_t n) {
        return text.size() > n ? text.substr(text.size() - n) : text;
    }

    ItemsManager* catalogue = nullptr;
    GameItemSkin* outfit = nullptr;
    LoggingAbility *fly = nullptr, *kick = nullptr, *climb = nullptr, *landing = nullptr;
};

TEST_F(AbilitySlotsTest, AddingIntoAnOccupiedSlotSwitchesTheOldOneOffFirstAndStoresTheIds) {
    PlayerAbilityManager::AddAbility(fly, 1);
    PlayerAbilityManager::AddAbility(climb, 4);
    PlayerAbilityManager::AddAbility(kick, 1);
    // Slot 1 held 7, so adding 8 there logs "off 7" before "on 8"; 9 sits in a passive slot and is
    // not touched.
    EXPECT_EQ(g_log, (std::vector<std::string>{"on 7", "on 9", "off 7", "on 8"}));
    EXPECT_EQ(PlayerAbilityManager::ActiveAbilities[1].Get(), kick);
    EXPECT_EQ(PlayerAbilityManager::PasiveAbilities[4].Get(), climb);
    EXPECT_TRUE(PlayerAbilityManager::IsAbilityAdded(kick));
    EXPECT_FALSE(PlayerAbilityManager::IsAbilityAdded(fly));
    const std::string expected =
        R"("ActiveSuperpowers":[0,8,0],"PasiveSuperpowers":[0,0,0,0,9],"$type":"Game.Shop.Loadout"})";
    // Zero marks an empty slot, so kick in active slot 1 reads [0,8,0]. Only the end of the text
    // is compared, which leaves the fields before it free to differ.
    EXPECT_EQ(Tail(StoredLoadout(), expected.size()), expected);
    // Index 3 would be valid among the five passive slots, but fly is active.
    EXPECT_THROW(PlayerAbilityManager::AddAbility(fly, 3), std::out_of_range);  // 3 active slots
}

TEST_F(AbilitySlotsTest, RemovingWritesTheSetEvenWhenTheItemIsInNoSlot) {
    // With nothing slotted no ability is switched off, yet the set is still written, which the
    // missing-value text below proves.
    PlayerAbilityManager::RemoveAbility(fly);
    EXPECT_TRUE(g_log.empty());
    EXPECT_NE(StoredLoadout(), "<none>");

    PlayerAbilityManager::AddAbility(landing, 0);
    g_log.clear();
    PlayerAbilityManager::RemoveAbility(landing);
    EXPECT_EQ(g_log, (std::vector<std::string>{"off 10"}));
    EXPECT_EQ(PlayerAbilityManager::PasiveAbilities[0].Get(), nullptr);
    // The loadout in memory is updated too, not just the stored text.
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.PasiveSuperpowers, (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

TEST_F(AbilitySlotsTest, AnOutfitStaysWhileAnotherSlottedAbilityNeedsIt) {
    fly->RelatedSkins = {outfit};
    climb->RelatedSkins = {outfit};
    PlayerAbilityManager::AddAbility(fly, 0);
    EXPECT_TRUE(PlayerAbilityManager::SkinCanBeRemoved(outfit, fly));  // only the one being removed
    PlayerAbilityManager::AddAbility(climb, 2);
    // Whichever of the two is being removed, the other still needs the outfit, so both answers are
    // no.
    EXPECT_FALSE(PlayerAbilityManager::SkinCanBeRemoved(outfit, fly));
    EXPECT_FALSE(PlayerAbilityManager::SkinCanBeRemoved(outfit, climb));
}

TEST_F(AbilitySlotsTest, SlotsComeBackFromTheStoredSetWithoutSwitchingOn) {
    PlayerAbilityManager::AddAbility(kick, 2);
    PlayerAbilityManager::AddAbility(landing, 3);
    PlayerAbilityManager::ClearAbilities();  // as a new process starts with empty slots
    PlayerStoreProfile::CurrentLoadout = Loadout::New();
    // Written straight into the slot, past AddAbility, so it is neither switched on nor stored.
    PlayerAbilityManager::ActiveAbilities[0] = fly;  // a stored 0 leaves this one in place
    g_log.clear();

    PlayerStoreProfile::LoadLoadout();
    PlayerAbilityManager::LoadAbilities();
    // Loading only fills the slots; switching on is a separate call, made below.
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(PlayerAbilityManager::ActiveAbilities[0].Get(), fly);
    EXPECT_EQ(PlayerAbilityManager::ActiveAbilities[2].Get(), kick);
    EXPECT_EQ(PlayerAbilityManager::PasiveAbilities[3].Get(), landing);
    PlayerAbilityManager::EnableEbilities();
    EXPECT_EQ(g_log, (std::vector<std::string>{"on 7", "on 8", "on 10"}));  // active first, in slot order
}

TEST_F(AbilitySlotsTest, TheProgressResetEmptiesTheSlotsForGood) {
    PlayerAbilityManager::AddAbility(kick, 0);
    PlayerAbilityManager::AddAbility(climb, 1);
    g_log.clear();
    // One call has to switch the slotted abilities off, empty the slots and delete the stored set.
    core::BaseProfile::ClearBaseProfileWithoutSystemSettings();
    EXPECT_EQ(g_log, (std::vector<std::string>{"off 8", "off 9"}));
    EXPECT_FALSE(PlayerAbilityManager::IsAbilityAdded(kick));
    EXPECT_EQ(StoredLoadout(), "<none>");
    // The next save of the slots writes the empty set, not the old one.
    PlayerAbilityManager::SaveAbilities();
    // Reading the set back replaces the loadout in memory, so the zeros below come from what was
    // stored.
    PlayerStoreProfile::LoadLoadout();
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.ActiveSuperpowers, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout.PasiveSuperpowers, (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

}  // namespace
