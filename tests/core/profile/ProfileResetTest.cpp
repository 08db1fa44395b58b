// The two progress resets and the full wipe: which key families go, which stay, and what a
// restart reads afterwards.
#include "ProfileFixture.h"

#include "core/ClearPrefsButton.h"
#include "core/ProgressKeys.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <map>

namespace core::test {
namespace {

namespace keys = progress_keys;

// Fills the profile with sample keys, runs a reset or the full wipe, reopens the store and checks
// what is left. Every sample is stored together with its expected fate, and one check walks those
// tables for both resets. The middle fate marks player values that the full reset removes and the
// story-end reset keeps. Money and gems also exist as plain preferences outside the profile's
// prefix, and these are checked separately because they take part in a restart.
enum class Fate { Removed, RemovedByFullReset, Stays };

class ProfileResetTest : public ProfileFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, since it provides the fresh store that the samples go into.
        ProfileFixture::SetUp();
        for (const std::string& k : keys::StatNames()) Put(k, Fate::Removed);
        for (const std::string& k : keys::WeaponNames()) Put(k, Fate::Removed);
        // Spot checks by name, at both ends of the stat and weapon lists.
        for (const char* k : {"none", "Health", "SpecialStat3", "SuperKick", "Fists", "PlasmaBlades"})
            Put(k, Fate::Removed);
        Put("QwestStatus", Fate::Removed);
        Put("QwestArrow", Fate::Removed);
        Put("SkipTraining", Fate::Removed);
        Put("Loadout", Fate::Removed);
        for (const char* array : {"CompletedTrainingsArray", "BoughtItemsKeys", "GemsBoughtItemsKeys",
                                  "PlayerRelationsFactions", "PlayerRelationsValues"}) {
            PutArray(array, Fate::Removed);
        }
        // The suffix completes the key, so "Money" is stored as "MoneyPlayerInfo".
        for (const char* v : {"Money", "Gems", "Experience", "LvL", "VipLvL", "UpgradePoints"})
            Put(std::string(v) + "PlayerInfo", Fate::RemovedByFullReset);
        for (const char* v : {"TotalReceivedMoney", "TotalSpentMoney", "TotalTimeInGame"})
            Put(std::string(v) + "PlayerInfo", Fate::Stays);
        // Stored directly because Put() would write 1. The value matters: it is the amount that
        // gems restart with after a full reset.
        BaseProfile::StoreValue(int32_t{25}, keys::kAllReceivedGems);
        fates_[std::string(keys::kAllReceivedGems)] = Fate::Stays;
        // System settings, achievements, collections, daily bonus, discounts and levels stay.
        for (const char* k :
             {"QualityLevel", "FarClipPlane", "SoundVolume", "MusicVolume", "PerformanceDetected",
              "KillThemAll", "BonusIndex", "BonusReceiving", "SalesUpdateTime", "CurrentSales",
              "LevelInfo_1_LevelInfo.StarsCount", "MainVehicle"})
            Put(k, Fate::Stays);
        PutArray("Collections", Fate::Stays);
        // The values of the bought items stay while the matching key arrays above are removed.
        PutArray("BoughtItemsValues", Fate::Stays);
        PutArray("GemsBoughtItemsValues", Fate::Stays);
        engine::Prefs::SetString("PPAccepted", "Yes");
        engine::Prefs::SetString("VersionKey", "v2");
        // Written past the profile, without its prefix. 4000 and 12 differ from the reset results
        // 0 and 25, so an untouched copy cannot look like a reset one.
        engine::Prefs::SetInt(keys::kPlainMoney, 4000);
        engine::Prefs::SetInt(keys::kPlainGems, 12);
        engine::Prefs::Save();
    }

    // Stores the sample and records its fate in one step, so the table and the store cannot drift
    // apart. For a repeated key the last fate counts.
    void Put(const std::string& key, Fate fate) {
        BaseProfile::StoreValue(int32_t{1}, key);
        fates_[key] = fate;
    }
    // Writes three entries: the length and the elements 0 and 1. No value exists under the bare
    // name, so arrays have their own table and checks.
    void PutArray(const std::string& key, Fate fate) {
        BaseProfile::StoreArray(std::vector<int32_t>{4, 5}, key);
        elements_[key] = fate;
    }

    // Checks every key against its fate; `full` tells which reset ran.
    void ExpectFates(bool full) {
        for (const auto& [key, fate] : fates_) {
            SCOPED_TRACE(key);
            // For example, "MoneyPlayerInfo" counts as removed when full is true and must still
            // exist when it is false.
            bool removed = fate == Fate::Removed || (full && fate == Fate::RemovedByFullReset);
            // The full reset writes this key anew, so it exists afterwards despite its fate; the
            // full reset test checks its amount.
            if (key == keys::kGems && full) continue;  // restarts at the gems ever received
            EXPECT_EQ(BaseProfile::HasKey(key), !removed);
        }
        for (const auto& [key, fate] : elements_) {
            SCOPED_TRACE(key);
            if (fate == Fate::Stays) {
                EXPECT_EQ(BaseProfile::ResolveArray<int32_t>(key), (std::vector<int32_t>{4, 5}));
            } else {
                EXPECT_FALSE(BaseProfile::HasKey(key + "0"));
                EXPECT_FALSE(BaseProfile::HasKey(key + "1"));
                // A removed array keeps a length of 0, so checking that all its keys are gone
                // would fail.
                EXPECT_EQ(Stored(key + "Length"), R"({"$content":0,"$type":"System.Int32"})");
            }
        }
        EXPECT_EQ(engine::Prefs::GetString("PPAccepted"), "Yes");
        EXPECT_EQ(engine::Prefs::GetString("VersionKey"), "v2");
    }

    std::map<std::string, Fate> fates_;
    std::map<std::string, Fate> elements_;
};

TEST_F(ProfileResetTest, FullResetRemovesTheProgressAndKeepsTheSettings) {
    BaseProfile::ClearBaseProfileWithoutSystemSettings();
    // Deletions reach the disk without a later store.
    Reopen();
    ExpectFates(true);
    // The gems restart at the 25 ever received, not at the 1 stored before; -1 would mean that the
    // key is missing.
    EXPECT_EQ(BaseProfile::ResolveValue<int32_t>(keys::kGems, -1), 25);
}

TEST_F(ProfileResetTest, RestartAfterFullResetReadsMoneyAndGemsAsReset) {
    BaseProfile::ClearBaseProfileWithoutSystemSettings();
    Reopen();
    // The plain copies win at start, so they must not bring back the old amounts.
    EXPECT_EQ(engine::Prefs::GetInt(keys::kPlainMoney, -1), 0);
    // The plain copies are overwritten, not deleted: money with 0 and gems with 25. A deleted copy
    // would read as -1.
    EXPECT_EQ(engine::Prefs::GetInt(keys::kPlainGems, -1), 25);
}

TEST_F(ProfileResetTest, StoryEndResetKeepsTheProgressValues) {
    BaseProfile::ClearBaseDataAtlastLevel();
    Reopen();
    // With false, the player values must have survived along with everything marked as staying.
    ExpectFates(false);
    EXPECT_EQ(engine::Prefs::GetInt(keys::kPlainMoney, -1), 4000);
    EXPECT_EQ(engine::Prefs::GetInt(keys::kPlainGems, -1), 12);
}

TEST_F(ProfileResetTest, ClearPrefsButtonWipesEverythingOnDisk) {
    // The button is a component and needs a world, which the profile fixture does not reset, so
    // this test does so at both ends.
    engine::World::Reset();
    auto* button = engine::GameObject::Create("ClearPrefs")->AddComponent<ClearPrefsButton>();
    button->Click();
    Reopen();
    // The recorded fates do not matter here: keys that survive both resets must be gone as well.
    for (const auto& [key, fate] : fates_) EXPECT_FALSE(BaseProfile::HasKey(key)) << key;
    for (const char* plain : {"PPAccepted", "VersionKey", "Money", "Gems"})
        EXPECT_FALSE(engine::Prefs::HasKey(plain)) << plain;
    engine::World::Reset();
}

}  // namespace
}  // namespace core::test
