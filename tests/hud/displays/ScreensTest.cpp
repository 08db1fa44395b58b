// The menu's and the HUD's screens: the level screen's buttons and delayed load, the achievement
// rows live and from the profile, and the menu backdrop's day and night looks.
#include "app/MApplication.h"
#include "app/MainMenuSwitcher.h"
#include "core/BaseProfile.h"
#include "core/LevelsProfile.h"
#include "core/PoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/AchievmentPanel.h"
#include "hud/LevelButtonController.h"
#include "hud/LevelSelectManager.h"
#include "hud/LightMapsManager.h"
#include "hud/MenuPanelManager.h"
#include "missions/Achievement.h"
#include "missions/GameEventManager.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::World;
using namespace Game::GameAchievements;

namespace {

// Counts toward its target from where the scene sets it.
struct Counting : Achievement {
    // The starting state is kept apart from achiveParams, so that Init can put it back instead of
    // wiping what the test has set.
    Achievement::SaveLoadAchievmentStruct fresh;
    void Init() override { achiveParams = fresh; }
};

// The screens under test are built from two templates, a level button and an achievement row,
// which SetUp registers by name before each test. A test fetches a template, hands it to a screen
// whose object is still inactive, activates the screen and then counts and reads the rows or
// buttons it made. Progress comes either from live Achievement components or from records in the
// profile. The current level and the render settings are static, so TearDown resets them along
// with the world.
class ScreensTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        // The builder gives each button exactly three stars, so a level stored with more has to be
        // cut down to three on screen.
        engine::Templates::Register("ScreensTestLevel", [](GameObject& root) {
            auto* level = root.AddComponent<LevelButtonController>();
            level->Button = root.AddComponent<engine::Button>();
            level->LevelText = GameObject::Create("Text", &root.transform())->AddComponent<engine::Text>();
            for (int i = 0; i < 3; ++i) level->Stars.emplace_back(GameObject::Create("Star", &root.transform()));
        });
        engine::Templates::Register("ScreensTestRow", [](GameObject& root) {
            auto* row = root.AddComponent<AchievementPanelItem>();
            // The lambda holds root by reference, which is fine because it is used only while the
            // builder runs.
            auto child = [&root](const char* name) { return GameObject::Create(name, &root.transform()); };
            row->AchievName = child("Name")->AddComponent<engine::Text>();
            row->AchievDescription = child("Description")->AddComponent<engine::Text>();
            row->StatusSlider = child("Slider")->AddComponent<engine::Slider>();
            row->StatusText = child("Status")->AddComponent<engine::Text>();
            row->DoneContrainer = child("Done");
            row->NotDoneContainer = child("NotDone");
        });
    }
    void TearDown() override {
        MApplication::CurrentLevel = 1;
        World::Reset();
        // The render settings are reset after the world, because a backdrop writes its saved
        // lighting back when it is destroyed and could otherwise overwrite the reset.
        engine::RenderSettings::Reset();
        PrefsFixture::TearDown();
    }
    static void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) World::Get().Frame(dt);
    }
    // Only active direct children count, so rows that are switched off but still hang under the
    // holder are left out. The result keeps the order of the children, which the tests rely on
    // when they index rows.
    static std::vector<AchievementPanelItem*> Rows(GameObject* holder) {
        std::vector<AchievementPanelItem*> rows;
        for (engine::Transform* t : holder->transform().Children())
            if (t->gameObject().ActiveSelf())
                if (auto* row = t->gameObject().GetComponent<AchievementPanelItem>()) rows.push_back(row);
        return rows;
    }
    static Achievement* AddAchievement(GameObject* hub, const char* name, int counter, int target, bool done) {
        auto* a = GameObject::Create(name, &hub->transform())->AddComponent<Counting>();
        a->achievementName = name;
        a->achievementDiscription = std::string("About ") + name;
        // The record's order is done, counter, target, unlike this helper's parameters, where done
        // comes last.
        a->fresh = {done, counter, target};
        // The values are also written straight into achiveParams, so they can be read even if Init
        // has not run, as on a hub template that never wakes.
        a->achiveParams = a->fresh;
        return a;
    }
};

TEST_F(ScreensTest, TheLevelScreenOpensLevelOneShowsWonStarsAndLoadsTheChosenLevelHalfASecondLater) {
    // The scene holds nothing but a marker object, and finding that object is the proof that the
    // scene was loaded.
    engine::SceneManager::Register("Game", [](engine::Scene&) { GameObject::Create("GameSceneMarker"); });
    core::LevelsProfile::SetLevelInfo(2, {5, true});  // more stars than the button has
    GameObject* menu = GameObject::Create("Menu");
    auto* manager = menu->AddComponent<MenuPanelManager>();
    GameObject* loadingGo = GameObject::Create("Loading", &menu->transform());
    loadingGo->SetActive(false);
    auto* loading = loadingGo->AddComponent<engine::Animator>();
    GameObject* grid = GameObject::Create("Levels", &menu->transform());
    // The grid is switched on only after its fields are set, since it builds its buttons from the
    // prefab and the level count.
    grid->SetActive(false);
    auto* levels = grid->AddComponent<LevelSelectManager>();
    levels->MenuPanelManager = manager;
    levels->LoadingPanel = loading;
    levels->LevelButtonPrefab = engine::Templates::Get("ScreensTestLevel");
    levels->LevelsCount = 3;
    grid->SetActive(true);
    Frames(1);

    // The test stored nothing for level 1, so the screen itself must have opened it.
    EXPECT_TRUE(core::LevelsProfile::GetLevelInfo(1).IsAvailable);
    std::vector<LevelButtonController*> buttons = grid->GetComponentsInChildren<LevelButtonController>();
    ASSERT_EQ(buttons.size(), 3u);
    struct Row {
        int stars;
        bool interactable;
    };
    // Level 1 is open without stars, level 2 shows its stored 5 as the 3 it has objects for, and
    // level 3 has no record and stays locked.
    const Row expected[] = {{0, true}, {3, true}, {0, false}};
    for (size_t i = 0; i < buttons.size(); ++i) {
        int shown = 0;
        for (const auto& s : buttons[i]->Stars) shown += s->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, expected[i].stars) << "level " << i + 1;
        EXPECT_EQ(buttons[i]->Button->IsInteractable(), expected[i].interactable) << "level " << i + 1;
        EXPECT_EQ(buttons[i]->LevelText->text, std::to_string(i + 1));
    }

    buttons[1]->SelectLevel();
    // The level number and the loading panel change within the call; only the scene load waits.
    EXPECT_EQ(MApplication::CurrentLevel, 2);
    EXPECT_EQ(manager->GetCurrentPanel(), loading);
    Frames(24);  // 0.4 s
    EXPECT_EQ(GameObject::Find("GameSceneMarker"), nullptr);
    // Nine more frames make 33 / 60 = 0.55 s, just past the half second.
    Frames(9);
    EXPECT_NE(GameObject::Find("GameSceneMarker"), nullptr);
}

TEST_F(ScreensTest, AnAchievementRowShowsProgressOnlyAgainstATargetAndItsDoneState) {
    GameObject* row = engine::Templates::Instantiate("ScreensTestRow");
    auto* item = row->GetComponent<AchievementPanelItem>();
    GameObject* hub = GameObject::Create("Hub");
    // The same row is filled three times in this test, so each call must also undo what the one
    // before it switched on.
    item->Init(*AddAchievement(hub, "Killer", 3, 10, false));
    EXPECT_EQ(item->AchievName->text, "Killer");
    EXPECT_EQ(item->AchievDescription->text, "About Killer");
    EXPECT_TRUE(item->StatusSlider->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(item->StatusSlider->MaxValue(), 10.f);
    EXPECT_FLOAT_EQ(item->StatusSlider->Value(), 3.f);
    // The slider only displays progress and must not react to the player.
    EXPECT_FALSE(item->StatusSlider->IsInteractable());
    EXPECT_EQ(item->StatusText->text, "3 / 10");
    EXPECT_FALSE(item->DoneContrainer->ActiveSelf());
    EXPECT_TRUE(item->NotDoneContainer->ActiveSelf());

    // With a target of 0 there is nothing to measure against, so the slider is hidden and the text
    // is empty rather than "0 / 0".
    item->Init(*AddAchievement(hub, "Tank in the river", 0, 0, true));
    EXPECT_FALSE(item->StatusSlider->gameObject().ActiveSelf());
    EXPECT_EQ(item->StatusText->text, "");
    EXPECT_TRUE(item->DoneContrainer->ActiveSelf());
    EXPECT_FALSE(item->NotDoneContainer->ActiveSelf());

    // Nothing stored yet: the texts only.
    item->InitInfo(AchievmentInfo{"Driver", "Drive", nullptr, false, 0, 0, false});
    EXPECT_EQ(item->AchievName->text, "Driver");
    EXPECT_FALSE(item->StatusSlider->gameObject().ActiveSelf());
    EXPECT_FALSE(item->DoneContrainer->ActiveSelf());
    // Both containers off is a third state: an achievement without a record is shown neither as
    // done nor as not done.
    EXPECT_FALSE(item->NotDoneContainer->ActiveSelf());
}

TEST_F(ScreensTest, TheMenuListReadsTheStoredRecordsAndBuildsItsRowsAfreshEachTime) {
    // The hub's template, never awake: its records are what the profile holds.
    engine::Templates::Register("ScreensTestHub", [](GameObject& root) {
        AddAchievement(&root, "Stored", 0, 0, false);
        AddAchievement(&root, "NeverPlayed", 0, 0, false);
    });
    // The record is stored under the achievement's name and differs from the template's zeros, so
    // a "7 / 7" in the row can only have come from the profile.
    core::BaseProfile::StoreValue(Achievement::SaveLoadAchievmentStruct{true, 7, 7}, "Stored");
    GameObject* panel = GameObject::Create("AchievementsPanel");
    panel->SetActive(false);
    GameObject* holder = GameObject::Create("Holder", &panel->transform());
    auto* list = panel->AddComponent<AchievmentsViewController>();
    list->itemPrefab = engine::Templates::Get("ScreensTestRow");
    list->achievHolder = holder;
    list->MissionHubTemplate = engine::Templates::Get("ScreensTestHub");
    // The second visit must again find exactly two rows, which fails if the rows of the first
    // visit stay active beside the new ones.
    for (int visit = 0; visit < 2; ++visit) {
        panel->SetActive(true);
        Frames(1);
        const auto rows = Rows(holder);
        ASSERT_EQ(rows.size(), 2u) << "visit " << visit;
        EXPECT_EQ(rows[0]->StatusText->text, "7 / 7");
        EXPECT_TRUE(rows[0]->DoneContrainer->ActiveSelf());
        EXPECT_EQ(rows[1]->AchievName->text, "NeverPlayed");
        // This achievement has no record in the profile, so its row shows the texts without a done
        // or not done mark.
        EXPECT_FALSE(rows[1]->NotDoneContainer->ActiveSelf());
        panel->SetActive(false);
    }
}

TEST_F(ScreensTest, TheInGameListTakesOnePooledRowPerAchievementOfTheHubAndGivesThemBack) {
    auto* pool = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
    GameObject* hubGo = GameObject::Create("Hub");
    AddAchievement(hubGo, "First", 1, 4, false);
    AddAchievement(hubGo, "Second", 0, 0, false);
    // The list is never given the hub, so it has to find the achievements through the scene.
    hubGo->AddComponent<Game::GlobalComponent::Qwest::GameEventManager>();
    GameObject* panel = GameObject::Create("AchievementsPanel");
    panel->SetActive(false);
    GameObject* holder = GameObject::Create("Holder", &panel->transform());
    auto* list = panel->AddComponent<AchievmentPanel>();
    list->itemPrefab = engine::Templates::Get("ScreensTestRow");
    list->achievHolder = holder;
    Frames(1);
    for (int visit = 0; visit < 2; ++visit) {
        panel->SetActive(true);
        const auto rows = Rows(holder);
        ASSERT_EQ(rows.size(), 2u);
        // The numbers come from the live achievement, as this test stores no record in the
        // profile.
        EXPECT_EQ(rows[0]->StatusText->text, "1 / 4");
        panel->SetActive(false);
        // Closing the panel must return the rows at once, without a frame in between. The pool's
        // own count is checked too, since a list that merely forgot its rows would also report 0.
        EXPECT_EQ(list->ItemCount(), 0);
        EXPECT_EQ(pool->ItemInUseCount, 0);
    }
}

TEST_F(ScreensTest, TheMenuBackdropIsDayForSetOneNightForSetZeroAndLeftAloneOtherwise) {
    GameObject* backdrop = GameObject::Create("Backdrop");
    backdrop->SetActive(false);
    auto* sunGo = GameObject::Create("Sun", &backdrop->transform());
    auto* sun = sunGo->AddComponent<engine::Light>();
    GameObject* clouds = GameObject::Create("Clouds", &backdrop->transform());
    GameObject* stars = GameObject::Create("Stars", &backdrop->transform());
    auto* sets = backdrop->AddComponent<LightMapsManager>();
    const engine::Color night{0.1f, 0.1f, 0.2f, 1}, day{0.5f, 0.5f, 0.5f, 1};
    // The position in the list is the set's number: 0 is night, 1 is day, and 2 is an extra set
    // that the switcher must ignore.
    sets->Infos = {LightMapInfo{night}, LightMapInfo{day}, LightMapInfo{}};
    auto* switcher = backdrop->AddComponent<MainMenuSwitcher>();
    switcher->Sun = sun;
    switcher->Clouds = clouds;
    switcher->Stars = stars;
    backdrop->SetActive(true);

    // Apply is called with fixed numbers, so these checks do not depend on the set that Start
    // draws.
    switcher->Apply(1);
    EXPECT_TRUE(sunGo->ActiveSelf());
    EXPECT_TRUE(clouds->ActiveSelf());
    EXPECT_FALSE(stars->ActiveSelf());
    EXPECT_EQ(sets->Applied(), 1);
    EXPECT_EQ(engine::RenderSettings::Get().ambientLight, day);
    switcher->Apply(0);
    EXPECT_FALSE(sunGo->ActiveSelf());
    EXPECT_FALSE(clouds->ActiveSelf());
    EXPECT_TRUE(stars->ActiveSelf());
    EXPECT_EQ(engine::RenderSettings::Get().ambientLight, night);
    switcher->Apply(2);  // a third set changes nothing
    EXPECT_TRUE(stars->ActiveSelf());
    // Set 2 does exist in the list, so the 0 shows that the switcher passed it over and left the
    // night look in place.
    EXPECT_EQ(sets->Applied(), 0);
    sets->Switch(7);  // past the sets
    // A number beyond the list leaves the last applied set as it was.
    EXPECT_EQ(sets->Applied(), 0);

    // With one set the draw is always 0: the night look.
    sets->Infos.resize(1);
    // The sun is switched on by hand, so that finding it off afterwards shows that Start applied
    // the night look again.
    sunGo->SetActive(true);
    switcher->Start();
    EXPECT_FALSE(sunGo->ActiveSelf());
    EXPECT_TRUE(stars->ActiveSelf());

    // The next scene gets the lighting from before the backdrop's.
    World::Get().Destroy(backdrop);
    World::Get().Frame(1.0 / 60);
    // Nothing had changed the settings before the backdrop woke, so the lighting it saved equals a
    // default state. Without the restore the night colour would carry over into the next scene.
    EXPECT_EQ(engine::RenderSettings::Get().ambientLight, engine::RenderSettingsState{}.ambientLight);
}

}  // namespace
