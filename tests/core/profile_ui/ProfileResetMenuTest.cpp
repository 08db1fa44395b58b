// The menu's profile buttons driven by a synthetic pointer: clearing everything or only the
// progress, and a restart reading the cleared values; the migration's message in its panel.
#include "tests/player/ProgressFixture.h"
#include "tests/player/ui/UiTap.h"

#include "content/Scenes.h"
#include "core/BaseProfile.h"
#include "core/SyncStoredData.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"

using Game::Character::PlayerInfoManager;
using uitap::Tap;

namespace {

// Loads the menu scene over saved progress and settings, presses its buttons by object path and
// reads back what is left. Both clearing tests then restart into the same scene, so the values
// come from storage and not from objects still in memory. The last test taps nothing: it removes
// the version mark, lets SyncStoredData convert the old money and follows the message until its
// panel hides.
const std::string kMenu = "ProfileResetMenu";

class ProfileResetMenuTest : public player_test::ProgressFixture {
protected:
    void SetUp() override {
#ifndef HEROCITY_DEV_BUILD
        // The skip returns from SetUp at once, so in other builds neither the base SetUp nor the
        // test body runs.
        GTEST_SKIP() << "the menu places its one-click profile wipe only in development builds";
#endif
        ProgressFixture::SetUp();
        // LoadScene finds a scene by its registered name, so this comes before Load.
        engine::SceneManager::Register(content::kMenuScene, content::BuildMenuScene);
        Load(content::kMenuScene);
        // Progress as a played game leaves it, with its plain copies.
        Info().SetInfoValue(Game::Character::PlayerInfoType::Experience, 700);
        Info().SetInfoValue(Game::Character::PlayerInfoType::LvL, 4);
        Info().SetInfoValue(Game::Character::PlayerInfoType::Money, 5000);
        Info().SaveAllInfoValues();
        engine::Prefs::SetString("PPAccepted", "Yes");
        // 0.5 differs from the default of 1.0 used when it is read back, so a lost setting would
        // show.
        core::BaseProfile::StoreValue(0.5, "SoundVolume");
    }
};

TEST_F(ProfileResetMenuTest, ClearAllDataWipesEveryKeyAndTheRestartStartsFresh) {
    Tap(kMenu + "/ClearPrefsButton");
    EXPECT_FALSE(engine::Prefs::HasKey("PPAccepted"));
    EXPECT_FALSE(engine::Prefs::HasKey("Money"));
    EXPECT_EQ(Stored("SoundVolume"), "<none>");

    Restart(content::kMenuScene);
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    EXPECT_EQ(PlayerInfoManager::Experience(), 0);
    // A fresh profile starts at level 1, while money and experience start at 0.
    EXPECT_EQ(PlayerInfoManager::Level(), 1);
    EXPECT_EQ(engine::Prefs::GetString("PPAccepted", "<none>"), "<none>");
}

TEST_F(ProfileResetMenuTest, ClearProgressKeepsTheSettingsAndTheRestartReadsTheReset) {
    Tap(kMenu + "/ClearProgressButton");
    Restart(content::kMenuScene);
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    EXPECT_EQ(PlayerInfoManager::Experience(), 0);
    EXPECT_EQ(PlayerInfoManager::Level(), 1);
    EXPECT_EQ(engine::Prefs::GetString("PPAccepted"), "Yes");
    EXPECT_DOUBLE_EQ(core::BaseProfile::ResolveValue<double>("SoundVolume", 1.0), 0.5);
}

TEST_F(ProfileResetMenuTest, TheMigrationMessageShowsInItsPanelUntilThePanelHides) {
    // A build that converts: the next start values the old profile.
    engine::Prefs::DeleteKey(core::SyncStoredData::VersionKeyHesh);
    engine::World::Reset();
    ASSERT_TRUE(engine::SceneManager::LoadScene(content::kMenuScene));
    auto* sync = engine::World::Get().FindObjectOfType<core::SyncStoredData>(true);
    ASSERT_NE(sync, nullptr);
    // Set after loading but before the first frame, in which the component acts on it.
    sync->work = true;
    engine::World::Get().Frame(0.02);
    engine::World::Get().Frame(0.02);

    const std::string path = kMenu + "/MigrationPanel/MigrationMessage";
    engine::GameObject* text = uitap::Require(path);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<engine::Text>()->text, sync->DebugText());
    // No weapons were stored, so nothing is added to the 5000 saved in SetUp.
    EXPECT_NE(sync->DebugText().find("old money 5000"), std::string::npos) << sync->DebugText();
    EXPECT_TRUE(uitap::Inside(*text, {1280, 720}));
    // With the two frames above this makes 262 * 0.02 = 5.24 s, past the panel's five seconds. The
    // path then finds nothing.
    for (int i = 0; i < 260; ++i) engine::World::Get().Frame(0.02);
    EXPECT_EQ(engine::GameObject::Find(path), nullptr);
}

}  // namespace
