// The HUD's read-outs: wanted stars, experience, the danger banner, the world stat bar, the
// tooltip's side and timer, the social bonus, the level end's stars and the look switcher.
#include "app/MApplication.h"
#include "core/LevelsProfile.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/CreditsManager.h"
#include "hud/CurrentRelationsView.h"
#include "engine/scene/Templates.h"
#include "hud/DangerIndicator.h"
#include "hud/FollowUs.h"
#include "hud/JoyPad.h"
#include "hud/LookControlsSwitcher.h"
#include "hud/MenuPanelManager.h"
#include "hud/PlayerInfoDisplayBase.h"
#include "hud/TouchPad.h"
#include "hud/UIDescriptor.h"
#include "hud/UIGame.h"
#include "hud/WinnerStarsController.h"
#include "hud/WorldStatBar.h"
#include "player/PlayerInfoManager.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::World;

namespace {

// Each test builds its widgets by hand in an empty world, wires the public fields a scene would
// set, runs a counted number of frames and then reads texts, active flags and stored values back.
// The world, the input, the screen size and the time scale are static state that all the tests
// share, so SetUp and TearDown bring the world and the input back to a known start. Many tests run
// one frame before the first call, which gives the new components their start-up first.
class DisplaysTest : public engine::test::PrefsFixture {
protected:
    // The prefs fixture is set up before the world and torn down after it, so anything a component
    // does with prefs while the world is being cleared still falls inside the fixture.
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        engine::Input::Reset();
        engine::Screen::SetSize(1280, 720);
    }
    void TearDown() override {
        // The tooltip test ends while still paused, so without this line the next test's frames
        // would run at time scale 0.
        engine::Time::SetTimeScale(1.0);
        World::Reset();
        engine::Input::Reset();
        PrefsFixture::TearDown();
    }
    // At the default step 30 frames are half a second and 120 frames are two seconds, which is how
    // the waits in the tests are counted.
    static void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) World::Get().Frame(dt);
    }
};

TEST_F(DisplaysTest, WantedStarsShowOnlyForAHostileStanding) {
    // A hostile standing gives half its size in stars, so -7 becomes 3.5 and -2 becomes 1, while
    // zero and friendly standings give none. With the second argument false the value passes
    // through unchanged, as 4 does below.
    const std::pair<float, float> table[] = {{-7.f, 3.5f}, {-2.f, 1.f}, {0.f, 0.f}, {2.f, 0.f}, {10.f, 0.f}};
    for (auto [standing, stars] : table) EXPECT_FLOAT_EQ(Game::UI::CurrentRelationsView::Stars(standing, true), stars);
    EXPECT_FLOAT_EQ(Game::UI::CurrentRelationsView::Stars(4.f, false), 4.f);
    EXPECT_EQ(Game::UI::PlayerExperienceDisplay::ExperienceText(150, 400), "150/400");
}

TEST_F(DisplaysTest, TheDangerBannerKeepsItsFirstMessageAndFades) {
    GameObject* panel = GameObject::Create("Danger");
    auto* image = engine::RectTransform::Of(*panel).gameObject().AddComponent<engine::Image>();
    panel->SetActive(false);
    GameObject* holder = GameObject::Create("Indicator");
    holder->SetActive(false);  // set up before it wakes, as a scene builds it
    auto* danger = holder->AddComponent<Game::UI::DangerIndicator>();
    danger->Panel = panel;
    danger->Text = GameObject::Create("Text")->AddComponent<engine::Text>();
    holder->SetActive(true);
    Frames(1);
    danger->Activate("Leave the water!");
    // The banner is already up, so this call must leave the text alone.
    danger->Activate("Something else");
    EXPECT_EQ(danger->Text->text, "Leave the water!");
    EXPECT_TRUE(panel->ActiveSelf());
    Frames(30);  // half the fade down
    // The bounds are wide on purpose: they ask only that the fade is under way, neither at its
    // start nor finished.
    EXPECT_LT(image->color.w, 0.9f);
    EXPECT_GT(image->color.w, 0.1f);
    danger->Deactivate();
    // Hiding takes effect within the call, as no frame runs in between.
    EXPECT_FALSE(panel->ActiveSelf());
}

class TestBar : public WorldStatBar {
public:
    using WorldStatBar::current;
};

TEST_F(DisplaysTest, TheWorldStatBarShowsOnlyBetweenEmptyAndFull) {
    GameObject* go = GameObject::Create("Bar");
    GameObject* fill = GameObject::Create("Fill", &go->transform());
    // The text is never assigned to the bar, so the bar has to find it among its own children.
    auto* text = GameObject::Create("Text", &go->transform())->AddComponent<engine::Text>();
    auto* bar = go->AddComponent<WorldStatBar>();
    bar->SpriteFrontTrf = fill;
    Frames(1);
    // The second 100 follows a visible 57, so it checks that a bar already shown is hidden again,
    // not just that it starts hidden.
    const std::pair<float, bool> table[] = {{0.f, false}, {100.f, false}, {57.f, true}, {100.f, false}};
    for (auto [value, shown] : table) {
        bar->Setup(100.f, value);
        bar->UpdateDisplayValue();
        EXPECT_EQ(fill->ActiveSelf(), shown) << value;
    }
    // The last row of the table left the bar full and hidden, so a partial value is set again: 57
    // of 100 gives the text and an x scale of 0.57.
    bar->Setup(100.f, 57.f);
    bar->UpdateDisplayValue();
    EXPECT_EQ(text->text, "57/100");
    EXPECT_NEAR(fill->transform().LocalScale().x, 0.57f, 1e-5f);
}

TEST_F(DisplaysTest, TheTooltipOpensTowardTheMiddleAndHidesOnRealTimeWhilePaused) {
    engine::RectTransform* screen = engine::RectTransform::Create("Screen");
    // With anchors and pivot at the corner, anchored positions count from the screen's lower left,
    // which puts the target at 100, 100 well inside that quarter.
    screen->SetAnchors({0, 0}, {0, 0});
    screen->SetPivot({0, 0});
    screen->SetSizeDelta({1280, 720});
    engine::RectTransform* target = engine::RectTransform::Create("Target", screen);
    target->SetAnchors({0, 0}, {0, 0});
    target->SetAnchoredPosition({100, 100});
    target->SetSizeDelta({60, 40});
    engine::RectTransform* tipRt = engine::RectTransform::Create("Tip");
    tipRt->SetSizeDelta({200, 80});
    auto* tip = tipRt->gameObject().AddComponent<Game::UI::UIDescriptor>();
    GameObject* body = GameObject::Create("Body", &tipRt->transform());
    tip->Container = body;
    tip->DescriptionText = body->AddComponent<engine::Text>();
    Frames(1);
    // With the time scale at 0, a timer running on game time would never end, so the hiding below
    // can only come from real time.
    engine::Time::SetTimeScale(0.0);
    tip->ShowInfo(target, "Double damage", 1.f);
    EXPECT_EQ(tipRt->AnchoredPosition(), engine::Vec2(130, 60));  // lower left: up and to the right
    EXPECT_TRUE(body->ActiveSelf());
    Frames(30);
    tip->ShowInfo(target, "Again", 1.f);  // a second show starts the time again
    // These 0.75 s make 1.25 s since the first show, past its one second, yet the tip stays up
    // because the second show restarted the count. The next 30 frames bring the second show to
    // 1.25 s and hide it.
    Frames(45);
    EXPECT_TRUE(body->ActiveSelf());
    Frames(30);
    EXPECT_FALSE(body->ActiveSelf());
}

TEST_F(DisplaysTest, TheSocialBonusPaysOnce) {
    auto* follow = GameObject::Create("FollowUs")->AddComponent<Game::FollowUs::FollowUs>();
    follow->bonusText = GameObject::Create("Text")->AddComponent<engine::Text>();
    follow->FirstPageUrl = "https://one.example/page";
    follow->SecondPageUrl = "https://two.example/page";
    Frames(1);
    EXPECT_EQ(follow->bonusText->text, "Follow us to get bonuses 2000");
    // The balance is read first, so the test depends on the gain and not on the starting money.
    const int before = Game::Character::PlayerInfoManager::Money();
    follow->openVkPage();
    follow->openFBPage();
    // Both pages together pay the 2000 announced in the text. The sum must also reach the stored
    // prefs, and the text then drops the amount.
    EXPECT_EQ(Game::Character::PlayerInfoManager::Money(), before + 2000);
    EXPECT_EQ(engine::Prefs::GetInt("Money"), before + 2000);
    EXPECT_EQ(follow->bonusText->text, "Follow us");
}

TEST_F(DisplaysTest, AWonLevelStoresItsBestStarsAndOpensTheNextOnce) {
    GameObject* ui = GameObject::Create("UI");
    auto* hud = ui->AddComponent<Game::UI::UIGame>();
    auto* manager = ui->AddComponent<MenuPanelManager>();
    GameObject* win = GameObject::Create("Win", &ui->transform());
    auto* winPanel = win->AddComponent<engine::Animator>();
    auto* stars = win->AddComponent<WinnerStarsController>();
    for (int i = 0; i < 3; ++i) stars->Stars.emplace_back(GameObject::Create("Star", &win->transform()));
    hud->PanelManager = manager;
    hud->WinPanel = winPanel;
    Frames(1);
    MApplication::CurrentLevel = 2;
    // Level 2 starts with one star, so the 5 read back below proves that a better result replaces
    // the stored one.
    core::LevelsProfile::SetLevelInfo(2, {1, true});
    hud->Complete(true, 5);
    EXPECT_EQ(core::LevelsProfile::GetLevelInfo(2).StarsCount, 5);
    EXPECT_TRUE(core::LevelsProfile::GetLevelInfo(3).IsAvailable);
    EXPECT_EQ(core::LevelsProfile::GetLevelInfo(3).StarsCount, 0);
    for (const auto& s : stars->Stars) EXPECT_TRUE(s->ActiveSelf());  // five asked, three there
    hud->Complete(true, 1);  // once per scene
    EXPECT_EQ(core::LevelsProfile::GetLevelInfo(2).StarsCount, 5);
    // This fixture's TearDown does not restore the static level number, so the test does it here.
    MApplication::CurrentLevel = 1;
}

TEST_F(DisplaysTest, TheLookSwitcherAimsAndFiresWhilePressed) {
    GameObject* panel = GameObject::Create("Panel");
    auto* pad = GameObject::Create("RotatePad", &panel->transform())->AddComponent<TouchPad>();
    GameObject* aimGo = GameObject::Create("Aim", &panel->transform());
    engine::RectTransform::Of(*aimGo);
    auto* aim = aimGo->AddComponent<JoyPad>();
    // Idle means the rotate pad is on and the joystick off. A press swaps the two and holds both
    // buttons, and the release must lead back to this state.
    aim->SetEnabled(false);
    auto* look = aimGo->AddComponent<LookControlsSwitcher>();
    Frames(1);
    engine::PointerEventData e;
    e.pointerId = 2;
    look->OnPointerDown(e);
    EXPECT_FALSE(pad->Enabled());
    EXPECT_TRUE(aim->Enabled());
    EXPECT_TRUE(engine::Input::GetButton("Aim"));
    EXPECT_TRUE(engine::Input::GetButton("Fire"));
    look->OnPointerUp(e);
    EXPECT_TRUE(pad->Enabled());
    EXPECT_FALSE(aim->Enabled());
    EXPECT_FALSE(engine::Input::GetButton("Fire"));
}

TEST_F(DisplaysTest, CreditsListTheMusicOnceAndTheirLinesLiveByDistanceOverSpeed) {
    using Game::GlobalComponent::CreditsManager;
    // Repeated tracks are dropped and the first appearance keeps its place, so the second Theme
    // vanishes while the order stays Theme, Drive.
    EXPECT_EQ(CreditsManager::ComposeLines({"A"}, {"Theme", "Drive", "Theme"}),
              (std::vector<std::string>{"A", " ", "Used music:", "Theme", "Drive", " "}));
    engine::Templates::Register("CreditsTestLine", [](GameObject& root) {
        engine::RectTransform::Of(root);
        root.AddComponent<engine::Text>();
    });
    GameObject* panel = GameObject::Create("Credits");
    // The panel stays inactive until every field is set, because activating it is what starts the
    // credits.
    panel->SetActive(false);
    auto* start = engine::RectTransform::Create("Start", &engine::RectTransform::Of(*panel));
    auto* end = engine::RectTransform::Create("End", &engine::RectTransform::Of(*panel));
    end->SetAnchoredPosition({0, 300});
    auto* credits = panel->AddComponent<CreditsManager>();
    credits->CreditsLines = {" ", "B", " "};  // two equal lines are two lines
    credits->TextSample = engine::Templates::Get("CreditsTestLine");
    credits->CreditsPanel = panel;
    credits->StartTextPosition = start;
    credits->EndTextPosition = end;
    credits->ScrollSpeed = 100.f;
    credits->LineHeight = 50.f;
    engine::Time::SetTimeScale(0.0);  // set up while paused: no frame time to go wrong with
    panel->SetActive(true);
    // The start point is left at its default position and the end is 300 above it, so at a speed
    // of 100 a line lives 300 / 100 = 3 seconds.
    EXPECT_FLOAT_EQ(credits->TextLifeTime(), 3.f);
    engine::Time::SetTimeScale(1.0);
    Frames(120);  // two seconds: every line came, none has faded out yet
    EXPECT_EQ(credits->LinesShown(), 3u);
    // Four seconds have now passed, longer than the 3 second life of the first line, so at least
    // one must be gone.
    Frames(120);
    EXPECT_LT(credits->LinesShown(), 3u);
    panel->SetActive(false);
    // Closing the panel clears the remaining lines at once, without waiting for them to fade.
    EXPECT_EQ(credits->LinesShown(), 0u);
}

}  // namespace
