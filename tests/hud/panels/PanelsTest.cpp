// One open panel per manager, the pause service, the yes/no dialog's re-entrant answers and the
// Back key's single answering button.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hud/BackButton.h"
#include "hud/GameplayUtils.h"
#include "hud/MenuPanelManager.h"
#include "hud/UIGame.h"
#include "hud/UniversalYesNoPanel.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using engine::World;

namespace {

// Drives the menu panels, the pause, the yes/no dialog and the Back key through a real world, with
// no window. A test builds its objects by hand, links their fields, and runs a frame where the
// components have to start or read input; direct calls such as opening a panel are checked at
// once, without a frame. The time scale, the input state and the Back switch are shared by the
// whole process, so the fixture puts them back around each test. The dialog tests extend the same
// fixture with a ready dialog, and the screenshot name test needs no fixture because it works on
// its arguments alone.
class PanelsTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        engine::Input::Reset();
    }
    void TearDown() override {
        // A test that stops on a failed check may leave the game paused or the Back buttons
        // switched off. Both are static, so without these two lines the next test in the process
        // would start in that state.
        engine::Time::SetTimeScale(1.0);
        BackButton::BackButtonsActive = true;
        World::Reset();
        engine::Input::Reset();
        PrefsFixture::TearDown();
    }
    static engine::Animator* MakePanel(const char* name, GameObject* parent) {
        GameObject* go = GameObject::Create(name, &parent->transform());
        // Panels start hidden, so one that is active later was shown by the code under test.
        go->SetActive(false);
        return go->AddComponent<engine::Animator>();
    }
    // Runs one frame with the key held down from this frame on.
    static void PressEscape() {
        engine::Input::FeedKey(engine::KeyCode::Escape, true);
        World::Get().Frame(1.0 / 60);
        engine::Input::BeginFrame();
        // The release gets a frame of its own, so a second call in the same test counts as a new
        // press and not as the key still being held.
        engine::Input::FeedKey(engine::KeyCode::Escape, false);
        World::Get().Frame(1.0 / 60);
        engine::Input::BeginFrame();
    }
};

TEST_F(PanelsTest, OneOpenPanelPerManagerAndTheCurrentOneIsLeftAlone) {
    GameObject* root = GameObject::Create("Menu");
    auto* manager = root->AddComponent<MenuPanelManager>();
    engine::Animator* main = MakePanel("Main", root);
    engine::Animator* settings = MakePanel("Settings", root);
    // Must be set before the first frame, because the manager reads it when it starts.
    manager->FirstOpen = main;
    World::Get().Frame(1.0 / 60);  // the manager opens its first panel when it starts
    EXPECT_TRUE(main->gameObject().ActiveSelf());
    EXPECT_EQ(manager->GetCurrentPanel(), main);

    manager->OpenPanel(settings);
    EXPECT_FALSE(main->gameObject().ActiveSelf());
    EXPECT_TRUE(settings->gameObject().ActiveSelf());

    // Opening the open panel changes nothing, even when its object was hidden by someone else.
    settings->gameObject().SetActive(false);
    manager->OpenPanel(settings);
    EXPECT_FALSE(settings->gameObject().ActiveSelf());
    manager->SwitchPanel(settings);  // the switch has no such test
    EXPECT_TRUE(settings->gameObject().ActiveSelf());
}

TEST_F(PanelsTest, PausesAreNotCountedAndResumeTheScaleFromBeforeTheFirst) {
    // A scale other than 1 shows that resuming brings back the earlier value and not simply normal
    // speed. The second pause must not save the scale again, or the single resume would return to
    // the paused one.
    engine::Time::SetTimeScale(0.5);
    GameplayUtils::PauseGame();
    GameplayUtils::PauseGame();
    EXPECT_TRUE(GameplayUtils::OnPause());
    GameplayUtils::ResumeGame();
    EXPECT_DOUBLE_EQ(engine::Time::TimeScale(), 0.5);
    EXPECT_FALSE(GameplayUtils::OnPause());
}

TEST_F(PanelsTest, ThePausePanelPausesAndTellsItsListeners) {
    GameObject* ui = GameObject::Create("UI");
    auto* hud = ui->AddComponent<Game::UI::UIGame>();
    auto* manager = ui->AddComponent<MenuPanelManager>();
    engine::Animator* game = MakePanel("Game", ui);
    engine::Animator* pause = MakePanel("Pause", ui);
    manager->FirstOpen = game;
    hud->PanelManager = manager;
    hud->PausePanel = pause;
    World::Get().Frame(1.0 / 60);
    // The listener is called inside OpenPausePanel, so the count is checked without running a
    // frame.
    int told = 0;
    hud->OnPausePanelOpen.Add([&] { ++told; });
    hud->OpenPausePanel();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(GameplayUtils::OnPause());
    EXPECT_TRUE(pause->gameObject().ActiveSelf());
    EXPECT_FALSE(game->gameObject().ActiveSelf());
    hud->Resume();
    EXPECT_FALSE(GameplayUtils::OnPause());
    // 83.46 s is 1 minute and 23.46 s. The tenths are cut, not rounded: rounding would give
    // 01:23.5.
    EXPECT_EQ(Game::UI::UIGame::FormatTime(83.46), "01:23.4");
}

TEST(ScreenshotNames, TheSizeIsTimesTheSuperSizeAndTheClockRunsToTwelve) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 give the 26 and 12 in 261227. Hour
    // 21 is written as 09.
    t.tm_year = 126;  // 2026
    t.tm_mon = 11;
    t.tm_mday = 27;
    t.tm_hour = 21;
    t.tm_min = 5;
    t.tm_sec = 9;
    const std::pair<int, const char*> table[] = {{2, "/data/screen-2560x1440-261227-090509.png"},
                                                 {1, "/data/screen-1280x720-261227-090509.png"},
                                                 {0, "/data/screen-1280x720-261227-090509.png"}};
    // A super size of 2 doubles both sides, 1280x720 to 2560x1440, while 0 gives the same name as
    // 1.
    for (auto [superSize, name] : table)
        EXPECT_EQ(GameplayUtils::ScreenshotPath("/data", 1280, 720, superSize, t), name) << superSize;
    t.tm_hour = 0;  // midnight is 12 on a twelve-hour clock
    EXPECT_EQ(GameplayUtils::ScreenshotPath("/d", 10, 10, 1, t), "/d/screen-10x10-261227-120509.png");
}

TEST_F(PanelsTest, TheScreenshotKeyOfADevelopmentBuildAsksForAPictureInTheDataFolder) {
#ifndef HEROCITY_DEV_BUILD
    GTEST_SKIP() << "the developer keys are in development builds only";
#else
    // HDScreenshots doubles this size, which is where the 2560x1440 in the expected message comes
    // from.
    engine::Screen::SetSize(1280, 720);
    auto* hud = GameObject::Create("UI")->AddComponent<Game::UI::UIGame>();
    hud->HDScreenshots = true;
    engine::LogCapture log;
    engine::Input::FeedKey(engine::KeyCode::Keypad0, true);
    World::Get().Frame(1.0 / 60);
    engine::Input::BeginFrame();
    engine::Input::FeedKey(engine::KeyCode::Keypad0, false);
    World::Get().Frame(1.0 / 60);
    // Only the start of the file name is compared, since the rest is the clock time of the run.
    EXPECT_TRUE(log.Contains("Screenshot saved to location: " + engine::Files::PersistentDataPath() + "/screen-2560x1440-"));
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);  // once per press
#endif
}

// Adds a dialog whose content is a separate object, so hiding the content leaves the dialog's own
// object active. The content starts hidden, and DisplayOffer has to show it.
class DialogTest : public PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        dialog = GameObject::Create("YesNo")->AddComponent<Game::UI::UniversalYesNoPanel>();
        content = GameObject::Create("Content");
        dialog->Content = content;
        dialog->MessageText = content->AddComponent<engine::Text>();
        content->SetActive(false);
    }
    Game::UI::UniversalYesNoPanel* dialog = nullptr;
    GameObject* content = nullptr;
};

TEST_F(DialogTest, AnAnswerMayAskAgainAndTheSecondQuestionStays) {
    std::vector<std::string> heard;
    // The yes handler opens the second question while YesClick is still running. The first
    // question therefore has to be closed before its handler is called; clearing up afterwards
    // would wipe out the new text, handlers and pause.
    dialog->DisplayOffer(std::string("Exit game"), "Are you sure?", [&] {
        heard.push_back("yes 1");
        dialog->DisplayOffer(std::string("Really"), "Sure?", [&] { heard.push_back("yes 2"); }, nullptr, false);
    }, nullptr, false);
    dialog->YesClick();
    EXPECT_TRUE(content->ActiveSelf());  // the chained question is showing
    EXPECT_EQ(dialog->MessageText->text, "Sure?");
    EXPECT_TRUE(GameplayUtils::OnPause());
    dialog->YesClick();
    EXPECT_EQ(heard, (std::vector<std::string>{"yes 1", "yes 2"}));
    EXPECT_FALSE(content->ActiveSelf());
    EXPECT_FALSE(GameplayUtils::OnPause());  // the dialog resumes the pause it made
}

TEST_F(DialogTest, AQuestionShownOverAnUnansweredOneAnswersTheFirstCallerNo) {
    std::vector<std::string> heard;
    dialog->DisplayOffer(std::nullopt, "Heal?", [&] { heard.push_back("heal yes"); },
                         [&] { heard.push_back("heal no"); }, false);
    dialog->DisplayOffer(std::nullopt, "Repair?", [&] { heard.push_back("repair yes"); },
                         [&] { heard.push_back("repair no"); }, false);
    // The first caller hears its no inside the second DisplayOffer call, before any click, so no
    // question is left without an answer.
    EXPECT_EQ(heard, (std::vector<std::string>{"heal no"}));
    dialog->YesClick();
    EXPECT_EQ(heard, (std::vector<std::string>{"heal no", "repair yes"}));
    // Two questions were shown but one click ends the pause, as pauses are not counted.
    EXPECT_FALSE(GameplayUtils::OnPause());
}

TEST_F(PanelsTest, OnlyTheLastEnabledBackButtonAnswersTheBackKey) {
    int a = 0, b = 0;
    GameObject* goA = GameObject::Create("A");
    goA->AddComponent<engine::Button>()->onClick.AddListener([&] { ++a; });
    goA->AddComponent<BackButton>();
    GameObject* goB = GameObject::Create("B");
    goB->AddComponent<engine::Button>()->onClick.AddListener([&] { ++b; });
    goB->AddComponent<BackButton>();
    World::Get().Frame(1.0 / 60);

    // B was enabled after A, so it alone takes the press.
    PressEscape();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // Disabling B hands the key back to A: a goes from 0 to 1 and b stays at 1.
    goB->SetActive(false);
    PressEscape();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // A is still enabled here, but the switch silences it, so a stays at 1.
    BackButton::ChangeBackButtonsStatus(false);
    PressEscape();
    EXPECT_EQ(a, 1);
}

// A Back press that switches to a panel with its own Back button is answered once.
TEST_F(PanelsTest, ABackPressIsAnsweredOnceEvenWhenItEnablesAnotherBackButton) {
    int resumed = 0, paused = 0;
    GameObject* pausePanel = GameObject::Create("Pause");
    GameObject* resume = GameObject::Create("Resume", &pausePanel->transform());
    resume->AddComponent<engine::Button>()->onClick.AddListener([&] { ++resumed; });
    resume->AddComponent<BackButton>();
    // Hidden before the first frame, so the pause button is the only one that can answer when the
    // key goes down.
    pausePanel->SetActive(false);
    GameObject* pauseButton = GameObject::Create("PauseButton");
    pauseButton->AddComponent<engine::Button>()->onClick.AddListener([&] {
        ++paused;
        // This makes the resume button the last enabled one in the middle of the press. If it also
        // answered, the panel would open and resume at once, and resumed would be 1.
        pausePanel->SetActive(true);
    });
    pauseButton->AddComponent<BackButton>();
    World::Get().Frame(1.0 / 60);
    PressEscape();
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(resumed, 0);
}

}  // namespace
