// The game scene's HUD as placed: the full-screen panels (pause, weapon choice, achievements, the
// level end) cover every other HUD canvas (only the yes/no dialog comes over them), a won level
// leads back to the level screen with the next level open, and the standing mark searches hold
// their screen marks; a weapon taken from the placed chooser closes it, so the pause button
// under it answers again; every sound the game plays by type has its row in the scene's table.
#include "content/Registration.h"
#include "app/MApplication.h"
#include "content/Scenes.h"
#include "core/LevelsProfile.h"
#include "engine/ui/Button.h"
#include "hud/LevelButtonController.h"
#include "hud/MenuPanelManager.h"
#include "hud/WinnerStarsController.h"
#include "app/PerformanceDetectingManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/anim/Animator.h"
#include "hud/AchievmentPanel.h"
#include "hud/ChooseWeaponPanel.h"
#include "hud/UIGame.h"
#include "hud/UIMarkManager.h"
#include "hud/PointSoundManager.h"
#include "hud/QuestViewer.h"
#include "engine/core/Log.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Loads the real game scene into a freshly reset world and works it through its placed buttons,
// the HUD's own calls and the managers' Instance() accessors. Registration has to come before a
// load, so SetUp does it, and the tests then run a frame before they look objects up. Another
// frame follows a press whose effect on the panels is checked. RootCanvasOf and ActiveButton turn
// the loaded hierarchy into things that can be compared: the canvas a panel is drawn on, and a
// button that can be pressed at that moment.
class PanelOrderTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
        content::RegisterAll();
    }
    void TearDown() override {
        // The reverse of SetUp: the world goes while the base fixture's prefs are still in place.
        engine::World::Reset();
        PrefsFixture::TearDown();
    }
};

// Walks from the object itself up to the topmost parent and keeps the last canvas met, so a nested
// canvas gives way to the one above it. The result is null when neither the object nor a parent
// has a canvas.
const engine::Canvas* RootCanvasOf(const engine::GameObject& go) {
    const engine::Canvas* root = nullptr;
    for (const engine::Transform* t = &go.transform(); t; t = t->Parent())
        if (auto* c = t->gameObject().GetComponent<engine::Canvas>()) root = c;
    return root;
}

TEST_F(PanelOrderTest, TheFullScreenPanelsDrawOverEveryCanvasButTheDialog) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(content::kGameScene));
    engine::World::Get().Frame(1.0 / 60);
    Game::UI::UIGame* hud = Game::UI::UIGame::Instance();
    ASSERT_NE(hud, nullptr);
    hud->OpenPausePanel();
    engine::World::Get().Frame(1.0 / 60);

    engine::World& world = engine::World::Get();
    // Just the pause panel has been opened. The others can be compared while closed, since
    // RootCanvasOf reads the parent chain and not the active state.
    const engine::Component* panels[] = {hud->PausePanel.Get(), hud->WinPanel.Get(), hud->LoosePanel.Get(),
                                         world.FindObjectOfType<Game::UI::ChooseWeaponPanel>(true),
                                         world.FindObjectOfType<Game::GameAchievements::AchievmentPanel>(true)};
    std::vector<std::string> above;  // root canvases drawn after the panels' canvas
    const engine::Canvas* panelsCanvas = nullptr;
    for (const engine::Component* panel : panels) {
        ASSERT_NE(panel, nullptr);
        const engine::Canvas* c = RootCanvasOf(panel->gameObject());
        ASSERT_NE(c, nullptr) << panel->gameObject().Name();
        // The pause panel, first in the array, sets the canvas that the rest must share. Sharing
        // one lets a single place in the draw order stand for all of the panels.
        if (!panelsCanvas) panelsCanvas = c;
        EXPECT_EQ(c, panelsCanvas) << panel->gameObject().Name() << " is on a canvas of its own";
    }
    bool after = false;
    for (const engine::Canvas* c : engine::Canvas::RootCanvasesInDrawOrder()) {
        // The name is added before the flag is set, so the panels' canvas never lists itself. An
        // order of HUD, panels, YesNoDialog gives just YesNoDialog.
        if (after) above.push_back(c->gameObject().Name());
        if (c == panelsCanvas) after = true;
    }
    // If the canvas were missing from the draw order, the list would stay empty for that reason
    // alone; this check tells that case apart.
    EXPECT_TRUE(after) << "the panels' canvas is not drawn";
    // Comparing the whole list fails both when another canvas comes on top and when the dialog's
    // canvas is no longer above the panels.
    EXPECT_EQ(above, std::vector<std::string>{"YesNoDialog"});
}

// Searches afresh at each call and returns the first button with this name that is interactable,
// or null. Callers must test for null before pressing, and a result found before a panel opens or
// closes says nothing about the state afterwards.
engine::Button* ActiveButton(const std::string& name) {
    for (engine::Button* b : engine::World::Get().FindObjectsOfType<engine::Button>())
        if (b->gameObject().Name() == name && b->IsInteractable()) return b;
    return nullptr;
}

TEST_F(PanelOrderTest, AWeaponTakenFromTheChooserClosesItAndThePauseButtonStillOpensThePause) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(content::kGameScene));
    engine::World::Get().Frame(1.0 / 60);
    Game::UI::UIGame* hud = Game::UI::UIGame::Instance();
    ASSERT_NE(hud, nullptr);
    auto* chooser = engine::World::Get().FindObjectOfType<Game::UI::ChooseWeaponPanel>(true);
    ASSERT_NE(chooser, nullptr);

    ASSERT_NE(ActiveButton("WeaponsButton"), nullptr);
    ActiveButton("WeaponsButton")->onClick.Invoke();
    engine::World::Get().Frame(1.0 / 60);
    ASSERT_TRUE(chooser->gameObject().ActiveInHierarchy());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0);
    // Looked up once the chooser is open. An empty slot's button is not interactable, so finding
    // this one also shows that the slot holds a weapon.
    engine::Button* slot = ActiveButton("WeaponSlot2");
    ASSERT_NE(slot, nullptr) << "the hero's pistol slot";
    slot->onClick.Invoke();
    engine::World::Get().Frame(1.0 / 60);
    EXPECT_FALSE(chooser->gameObject().ActiveInHierarchy()) << "the chooser stays over the HUD";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);

    ASSERT_NE(ActiveButton("PauseButton"), nullptr);
    // Invoke runs the button's handlers directly, without a pointer passing through the canvases.
    // That the chooser is out of the way is shown by its inactive state above.
    ActiveButton("PauseButton")->onClick.Invoke();
    engine::World::Get().Frame(1.0 / 60);
    EXPECT_TRUE(hud->PausePanel->gameObject().ActiveInHierarchy());
    EXPECT_NE(ActiveButton("AchievementsButton"), nullptr);
    // Ends the pause the test began, as TearDown has no step of its own for it.
    hud->Resume();
}

TEST_F(PanelOrderTest, AWonLevelShowsItsStarsAndLeadsBackToTheLevelScreenWithTheNextOpen) {
    Game::GlobalComponent::PerformanceDetectingManager::SetPerformanceDetected(true);
    // Static state, set before the load so that the scene starts with it. Winning level 1 is what
    // makes level 2 available below.
    MApplication::CurrentLevel = 1;
    ASSERT_TRUE(engine::SceneManager::LoadScene(content::kGameScene));
    engine::World::Get().Frame(1.0 / 60);
    Game::UI::UIGame* hud = Game::UI::UIGame::Instance();
    ASSERT_NE(hud, nullptr);
    hud->Win();  // two stars
    engine::Animator* win = hud->WinPanel.Get();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->gameObject().ActiveInHierarchy());
    int shown = 0;
    // Stars holds unlit stars as well, so the active ones are counted instead of taking the size
    // of the list.
    for (const auto& star : win->gameObject().GetComponent<WinnerStarsController>()->Stars)
        shown += star->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(core::LevelsProfile::GetLevelInfo(2).IsAvailable);

    engine::Button* levels = nullptr;
    // Searched under the win panel alone, so a button of the same name elsewhere in the HUD cannot
    // be picked.
    for (engine::Button* b : win->gameObject().GetComponentsInChildren<engine::Button>())
        if (b->gameObject().Name() == "LevelsButton") levels = b;
    ASSERT_NE(levels, nullptr);
    levels->onClick.Invoke();
    // The scene change may take several frames. The loop stops as soon as the menu is active and
    // gives up after five, leaving the assert to report it.
    for (int i = 0; i < 5 && engine::SceneManager::ActiveScene().Name() != content::kMenuScene; ++i)
        engine::World::Get().Frame(1.0 / 60);
    ASSERT_EQ(engine::SceneManager::ActiveScene().Name(), content::kMenuScene);
    engine::World::Get().Frame(1.0 / 60);
    auto* manager = engine::World::Get().FindObjectOfType<MenuPanelManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->GetCurrentPanel(), nullptr);
    EXPECT_EQ(manager->GetCurrentPanel()->gameObject().Name(), "LevelsPanel");
    std::vector<bool> open;
    // Levels 1 to 3 are collected in the order the search returns them, and the expected list
    // relies on that being level order. It also fails if one of the three buttons is missing.
    for (LevelButtonController* b : engine::World::Get().FindObjectsOfType<LevelButtonController>())
        if (b->Level() <= 3) open.push_back(b->Button->IsInteractable());
    EXPECT_EQ(open, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(MApplication::MenuState, Constants::MenuState::None);  // once
}

TEST_F(PanelOrderTest, TheStandingSearchesHoldTheirMarksOnceTheSceneRunsAndTheQuestViewerIsFound) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(content::kGameScene));
    engine::World::Get().Frame(1.0 / 60);
    auto* marks = Game::GlobalComponent::UIMarkManager::Instance();
    ASSERT_NE(marks, nullptr);
    int views = 0;
    // An entry counts when its handle and its screen mark both exist; the handle is tested first
    // because it may be null.
    for (const auto& m : marks->DinamicMarks()) views += m && m->mark ? 1 : 0;
    EXPECT_EQ(views, 2 + 4 + 3);  // vehicles, hostile people, pickups
    ASSERT_NE(Game::UI::QuestViewer::Instance(), nullptr);
    EXPECT_EQ(Game::UI::QuestViewer::Instance()->gameObject().Name(), "QuestViewer");
}

TEST_F(PanelOrderTest, EverySoundTheGamePlaysByTypeIsInThePlacedTable) {
    using Game::GlobalComponent::TypeOfSound;
    ASSERT_TRUE(engine::SceneManager::LoadScene(content::kGameScene));
    engine::World::Get().Frame(1.0 / 60);
    auto* sounds = Game::GlobalComponent::PointSoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    // Kept by hand: a sound type the game starts to play has to be added here to be checked.
    const TypeOfSound played[] = {
        TypeOfSound::CarHit,      TypeOfSound::CarHitHuman,   TypeOfSound::CarHitCar,
        TypeOfSound::StrongCarHit, TypeOfSound::Klaxon,       TypeOfSound::KickHumen,
        TypeOfSound::KickCar,     TypeOfSound::KickObj,       TypeOfSound::RopeShoot,
        TypeOfSound::TransformationMain, TypeOfSound::Fail,   TypeOfSound::GetAchievment,
        TypeOfSound::GetCollectionItem,
    };
    for (TypeOfSound type : played) {
        // A new capture for each type, so an error logged for one is not counted against the next.
        // The log is what tells a missing row here.
        engine::LogCapture log;
        sounds->PlaySoundAtPoint({0, 1, 0}, type);
        EXPECT_FALSE(log.Contains("Wrong type", engine::LogLevel::Error)) << "type " << static_cast<int>(type);
    }
}

}  // namespace
