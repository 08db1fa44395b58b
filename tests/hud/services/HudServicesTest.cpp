// What the game uses of the HUD side: the message feed's wording, positional one-shot sounds on
// pooled sources, the metro's registry and the virtual controls.
#include "core/PoolManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "combat/EntityManager.h"
#include "player/Human.h"
#include "engine/ui/Text.h"
#include "core/BaseProfile.h"
#include "hud/Controls.h"
#include "hud/DangerIndicator.h"
#include "hud/InGameLogManager.h"
#include "hud/Metro.h"
#include "hud/MetroManager.h"
#include "hud/MiniMap.h"
#include "hud/PointSoundManager.h"
#include "hud/SoundManager.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using engine::GameObject;
using engine::World;
using namespace Game::GlobalComponent;

namespace {

// Builds small worlds in code, steps them with World::Get().Frame and reads back what the HUD
// components did. The fixtures for point sounds, cutscenes, control panels and the yes/no dialog
// extend this one. Their SetUp has to call this SetUp before creating anything, because it starts
// by resetting the world. State kept outside the world, such as the time scale, the sound volume
// and the virtual axes, is put back by the tests or fixtures that change it.
class HudServicesTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
    }
    // Undoes SetUp in reverse order, so the components go away while the prefs fixture underneath
    // them is still set up.
    void TearDown() override {
        World::Reset();
        PrefsFixture::TearDown();
    }
};

TEST_F(HudServicesTest, FeedAppliesEachKindsFormatToTheBareValue) {
    // The values carry no decoration, except that a payment brings its own minus. The feed adds
    // the plus for experience and health but no sign for money, so "-500" becomes "-500$" and "50"
    // becomes "+50 EXP".
    const struct {
        MessageType type;
        const char* value;
        const char* text;
    } cases[] = {
        {MessageType::Money, "120", "120$"},
        {MessageType::Experience, "50", "+50 EXP"},
        {MessageType::QuestStart, "Race", "'Race' starting."},
        {MessageType::SitInCar, "Taxi", "Taxi"},
        {MessageType::NegativeMoney, "-500", "-500$"},
        {MessageType::HealthPack, "80", "+80HP"},
    };
    // No frame runs between adding the feed and asking for Instance(), so the component has to be
    // reachable from the moment it is added.
    auto* feed = GameObject::Create("Feed")->AddComponent<InGameLogManager>();
    EXPECT_EQ(InGameLogManager::Instance(), feed);
    for (const auto& c : cases) feed->RegisterNewMessage(c.type, c.value);
    // Stops the test when a message is missing, because the loop below indexes the stack by table
    // row. It also relies on the feed keeping messages oldest first.
    ASSERT_EQ(feed->MessageStack().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(feed->MessageStack()[i].text, cases[i].text);
    // Money and a payment differ only by colour.
    EXPECT_NE(InGameLogManager::ColorOf(MessageType::Money).g,
              InGameLogManager::ColorOf(MessageType::NegativeMoney).g);
}

TEST_F(HudServicesTest, FeedAndMetroFailWithTheirMessagesWhileNoneExists) {
    // Lambdas without captures convert to plain function pointers, which lets one table hold a
    // call for each manager beside the exact text it must throw.
    const std::pair<const char*, void (*)()> cases[] = {
        {"InGameLogManager is not initialized", [] { InGameLogManager::Instance(); }},
        {"Metro Manager not find", [] { MetroManager::Instance(); }},
    };
    for (const auto& [message, reach] : cases) {
        SCOPED_TRACE(message);
        try {
            reach();
            // Reached only when the call did not throw. ADD_FAILURE records the failure without
            // leaving the loop, so the other row is still checked.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
    // InstanceExists answers without throwing, so code that can live without a metro can ask it
    // before calling Instance().
    EXPECT_FALSE(MetroManager::InstanceExists());
}

TEST_F(HudServicesTest, StationsRegisterOnceWhenTheyStart) {
    auto* metro = GameObject::Create("MetroManager")->AddComponent<MetroManager>();
    auto* station = GameObject::Create("Station")->AddComponent<Metro>();
    // The station registers itself from Start, which this frame runs. Calling Start again by hand
    // then tries the same registration a second time.
    World::Get().Frame(0.02);
    station->Start();  // a second registration keeps one entry
    ASSERT_EQ(metro->Metros().size(), 1u);
    EXPECT_EQ(metro->Metros()[0].Get(), station);
    EXPECT_FALSE(metro->InMetro);
}

class PointSoundTest : public HudServicesTest {
protected:
    void SetUp() override {
        HudServicesTest::SetUp();
        // The template has to be registered before it is fetched for the manager below. It holds
        // just an AudioSource, the component that the pool hands out and InUse() collects.
        engine::Templates::Register("PointSound",
                                    [](GameObject& root) { root.AddComponent<engine::AudioSource>(); });
        pool = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        sounds = GameObject::Create("PointSoundManager")->AddComponent<PointSoundManager>();
        sounds->pointSound = engine::Templates::Get("PointSound");
        sounds->Volume = 0.5f;
        // A frame of zero length lets the new components start without using up any clip time.
        World::Get().Frame(0);
    }
    // A clip of one second.
    static std::shared_ptr<engine::AudioClip> Clip(const char* name) {
        // 8000 samples at 8000 samples per second give exactly one second of silence. The test
        // that waits for a source to return to the pool depends on this length.
        return engine::AudioClip::FromFloats(name, 8000, std::vector<float>(8000, 0.f));
    }
    // GetItemInUse fills the slots it is given and returns how many it used, so the list is cut to
    // that count. Eight slots are plenty here, as no test has more than two sounds playing at
    // once.
    std::vector<engine::AudioSource*> InUse() {
        std::vector<engine::AudioSource*> out(8);
        out.resize(static_cast<size_t>(pool->GetItemInUse(out)));
        return out;
    }
    PoolManager* pool = nullptr;
    PointSoundManager* sounds = nullptr;
};

TEST_F(PointSoundTest, TypeAndNameRequestsPlayTheirRowOrLogTheMistake) {
    auto kick = Clip("kick");
    auto boom = Clip("boom");
    // The second row has a name and a type but no clip, so a lookup can succeed and still find
    // nothing to play.
    sounds->AudioClips = {{"Kick", {}, kick, 0.8f, TypeOfSound::KickHumen},
                          {"QwestFailed", {}, nullptr, 1.f, TypeOfSound::Fail},
                          {"Boom", {}, boom, 1.f, TypeOfSound::Explosion}};
    engine::LogCapture log;
    sounds->PlaySoundAtPoint({1, 2, 3}, TypeOfSound::KickHumen);
    auto playing = InUse();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->clip(), kick);
    EXPECT_FLOAT_EQ(playing[0]->volume, 0.5f * 0.8f);  // manager share x row share (sound volume 1)
    EXPECT_EQ(playing[0]->transform().Position(), engine::Vec3(1, 2, 3));

    sounds->PlaySoundAtPoint({}, TypeOfSound::RopeShoot);
    EXPECT_TRUE(log.Contains("Wrong type", engine::LogLevel::Error));
    sounds->PlaySoundAtPoint({}, std::string("QwestFailed"));  // a row without a clip
    sounds->PlaySoundAtPoint({}, std::string("Nothing"));
    // The three errors are a type with no row (RopeShoot), a row without a clip (QwestFailed) and
    // an unknown name (Nothing). None of them takes a source from the pool, so only the kick is
    // still in use. No frame has run, so it cannot have ended.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_EQ(InUse().size(), 1u);
    sounds->PlaySoundAtPoint({}, std::string("Boom"));
    EXPECT_EQ(InUse().size(), 2u);
}

TEST_F(PointSoundTest, SourceGoesBackToThePoolWhenItsClipEnds) {
    sounds->PlaySoundAtPoint({}, Clip("one second"), 1.f);
    ASSERT_EQ(InUse().size(), 1u);
    for (int i = 0; i < 40; ++i) World::Get().Frame(0.02);  // 0.8 s
    EXPECT_EQ(InUse().size(), 1u);
    // 55 frames of 0.02 s make 1.1 s, just past the one-second clip. The check before this one was
    // at 0.8 s, so a source returned too early is caught as well as one kept too long.
    for (int i = 0; i < 15; ++i) World::Get().Frame(0.02);
    EXPECT_TRUE(InUse().empty());
    sounds->PlaySoundAtPoint({}, nullptr, 1.f);  // no clip: nothing
    EXPECT_TRUE(InUse().empty());
}

TEST_F(HudServicesTest, ControlsReadTheVirtualLayer) {
    // An axis that nobody has published reads as zero and an unknown button as not pressed, so
    // callers need no existence check first.
    EXPECT_EQ(Controls::GetAxis("Horizontal"), 0.f);
    EXPECT_FALSE(Controls::GetButton("SuperKick"));
    engine::Input::SetAxis("Horizontal", 0.5f);
    engine::Input::SetButtonDown("SuperKick");
    World::Get().Frame(0.02);
    EXPECT_FLOAT_EQ(Controls::GetAxis("Horizontal"), 0.5f);
    EXPECT_TRUE(Controls::GetButton("SuperKick"));
    // Takes the virtual axis and button down again so that they are not left behind for a later
    // test.
    engine::Input::RemoveAxis("Horizontal");
    engine::Input::RemoveButton("SuperKick");
}

}  // namespace

namespace {

using Game::Managers::SoundManager;

TEST_F(PointSoundTest, SoundsFollowTheGameSoundChannelAndFallSilentWhilePaused) {
    auto* sound = SoundManager::instance();
    std::vector<float> heard;
    // The handler writes to a local vector through a reference while SoundManager is a shared
    // instance. The handle is kept so the handler can be removed before the vector goes out of
    // scope.
    const auto handle = sound->SoundChanged.Add([&](float v) { heard.push_back(v); });
    sound->SetSoundValue(0.8f);
    EXPECT_FLOAT_EQ(sounds->CurrentVolume(), 0.5f * 0.8f);
    sound->SetGameSoundMuted(true);
    EXPECT_FLOAT_EQ(sounds->CurrentVolume(), 0.f);
    EXPECT_FLOAT_EQ(sound->GetSoundValue(), 0.8f);  // the user's volume stays
    sound->SetGameSoundMuted(false);
    EXPECT_FLOAT_EQ(sounds->CurrentVolume(), 0.4f);
    // Setting the volume, muting and unmuting each report once, and each time with the user's 0.8.
    // Muting shows only in CurrentVolume, which goes from 0.4 to 0 and back to 0.4.
    EXPECT_EQ(heard, (std::vector<float>{0.8f, 0.8f, 0.8f}));  // the plain channel never mutes
    sound->SoundChanged.Remove(handle);
    // Puts the shared volume back to full, which other tests count on: the kick test expects 0.5 x
    // 0.8 with a sound volume of 1.
    sound->SetSoundValue(1.f);
}

}  // namespace

namespace {

TEST_F(HudServicesTest, DangerBannerShowsOnceAndHides) {
    auto* danger = GameObject::Create("Danger")->AddComponent<Game::UI::DangerIndicator>();
    GameObject* panel = GameObject::Create("Panel");
    panel->SetActive(false);
    danger->Panel = panel;
    // The text sits on the panel object itself, so switching the panel off hides the message with
    // it.
    danger->Text = panel->AddComponent<engine::Text>();
    ASSERT_EQ(Game::UI::DangerIndicator::Instance(), danger);
    danger->Activate("Low stamina");
    danger->Activate("Another");  // already shown: the first message stays
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(danger->Text->text, "Low stamina");
    danger->Deactivate();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(danger->IsActive);
}

TEST_F(HudServicesTest, MapFollowsTheVehicleAndComesBackToThePlayer) {
    auto* player = GameObject::Create("Player")->AddComponent<Game::Character::Human>();
    // The player is registered before the first frame because the map is given no target here. It
    // has to find the player by itself when it starts, and again in ResetTarget.
    Game::Character::Extras::EntityManager::Instance()->RegisterPlayer(player);
    auto* map = GameObject::Create("MiniMap")->AddComponent<Game::MiniMap::MiniMap>();
    World::Get().Frame(0.02);
    EXPECT_EQ(Game::MiniMap::MiniMap::Instance(), map);
    EXPECT_EQ(map->Target.Get(), &player->gameObject());
    GameObject* car = GameObject::Create("Car");
    map->SetTarget(car);
    EXPECT_EQ(map->Target.Get(), car);
    map->ResetTarget();
    EXPECT_EQ(map->Target.Get(), &player->gameObject());
}

}  // namespace

#include "hud/Cutscene.h"
#include "hud/CutsceneManager.h"

namespace {

using Game::GlobalComponent::Cutscene;
using Game::GlobalComponent::CutsceneManager;

class CutsceneTest : public HudServicesTest {
protected:
    void SetUp() override {
        HudServicesTest::SetUp();
        manager = GameObject::Create("Cutscene")->AddComponent<CutsceneManager>();
    }
    // Creates one piece of a cutscene frame. Ending a piece marked as main ends its whole frame,
    // even if others are still playing.
    Cutscene* Piece(const char* name, bool main = false) {
        auto* c = GameObject::Create(name)->AddComponent<Cutscene>();
        c->Name = name;
        c->IsMainAction = main;
        return c;
    }
    // Init starts the first frame at once, with no world frame needed. It takes two callbacks, the
    // first for a normal end and the second for a forced one, and the counters show which of them
    // ran and how often.
    void Start() {
        manager->Init([this] { ++ended; }, [this] { ++forced; });
    }
    CutsceneManager* manager = nullptr;
    int ended = 0;
    int forced = 0;
};

TEST_F(CutsceneTest, MainPieceEndsItsFrameAndTheLastFrameEndsTheCutsceneOnce) {
    Cutscene* walk = Piece("walk", true);
    Cutscene* fade = Piece("fade");
    Cutscene* shot = Piece("shot");
    manager->Scenes = {{"enter", {walk, fade}, 10.f, true}, {"exit", {shot}, 10.f, false}};
    Start();
    EXPECT_TRUE(walk->IsPlaying);
    EXPECT_TRUE(fade->IsPlaying);
    EXPECT_FALSE(shot->IsPlaying);

    walk->EndScene(true);  // the main piece ends the frame, and the fade with it
    EXPECT_FALSE(fade->IsPlaying);
    EXPECT_EQ(manager->CurrentIndex(), 1);
    EXPECT_TRUE(shot->IsPlaying);

    // This piece is not a main one, but it is the only one in its frame, so ending it with the
    // check finishes the frame. No frame follows, so the cutscene closes and the normal callback
    // runs.
    shot->EndScene(true);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(forced, 0);
    EXPECT_FALSE(manager->Inited());
    manager->StopScene();  // a second stop does nothing
    EXPECT_EQ(ended, 1);
}

TEST_F(CutsceneTest, AFrameThatNeverEndsIsStoppedByForceAtItsTimeLimit) {
    Cutscene* stuck = Piece("stuck");
    manager->Scenes = {{"only", {stuck}, 1.f, false}};
    Start();
    stuck->EndScene(false);  // ended without a check: the frame waits for its time limit
    // Marks the piece as playing again so that the forced stop has something to switch off, which
    // the last check of this test looks at.
    stuck->IsPlaying = true;
    for (int i = 0; i < 45; ++i) World::Get().Frame(0.02);  // 0.9 s
    EXPECT_TRUE(manager->Inited());
    // Brings the total to 1.1 s, past the limit of 1 s, where 0.9 s was still inside it. Only the
    // forced callback may run then; the normal one stays at zero.
    for (int i = 0; i < 10; ++i) World::Get().Frame(0.02);
    EXPECT_FALSE(manager->Inited());
    EXPECT_EQ(forced, 1);
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(stuck->IsPlaying);
}

}  // namespace

#include "engine/anim/Animator.h"
#include "engine/prefs/Prefs.h"
#include "hud/GameplayUtils.h"
#include "hud/MenuPanelManager.h"
#include "hud/UIGame.h"
#include "missions/CollectionPickUpsManager.h"
#include "missions/GameEventManager.h"
#include "player/PlayerInfoManager.h"

namespace {

TEST_F(HudServicesTest, PausingTwiceAndResumingOnceRestoresTheScaleFromBeforeTheFirstPause) {
    // A scale other than 1 tells restoring the old value apart from simply setting the default.
    engine::Time::SetTimeScale(0.5);
    GameplayUtils::PauseGame();
    EXPECT_TRUE(GameplayUtils::OnPause());
    EXPECT_FLOAT_EQ(Game::Managers::SoundManager::instance()->GameSoundValue(), 0.f);
    // The second pause must not save the scale again. It would store the stopped scale over 0.5,
    // and the single resume would bring that back.
    GameplayUtils::PauseGame();
    GameplayUtils::ResumeGame();
    EXPECT_DOUBLE_EQ(engine::Time::TimeScale(), 0.5);
    EXPECT_FALSE(GameplayUtils::OnPause());
    EXPECT_GT(Game::Managers::SoundManager::instance()->GameSoundValue(), 0.f);
    // The fallback of -1 comes back if the key was never written, so a match with the player's
    // balance shows that pausing or resuming stored the money.
    EXPECT_EQ(engine::Prefs::GetInt("Money", -1), Game::Character::PlayerInfoManager::Money());
    engine::Time::SetTimeScale(1.0);
}

TEST_F(HudServicesTest, OnePanelIsOpenAtATime) {
    auto* manager = GameObject::Create("Panels")->AddComponent<MenuPanelManager>();
    auto* a = GameObject::Create("A")->AddComponent<engine::Animator>();
    auto* b = GameObject::Create("B")->AddComponent<engine::Animator>();
    // B starts hidden, so its being active later is the work of OpenPanel. A starts active and has
    // to be hidden when B takes over.
    b->gameObject().SetActive(false);
    manager->OpenPanel(a);
    manager->OpenPanel(b);
    EXPECT_EQ(manager->GetCurrentPanel(), b);
    EXPECT_FALSE(a->gameObject().ActiveSelf());
    EXPECT_TRUE(b->gameObject().ActiveSelf());
    manager->OpenPanel(b);  // already open: nothing
    EXPECT_TRUE(b->gameObject().ActiveSelf());
    manager->OpenPanel(a);
    EXPECT_FALSE(b->gameObject().ActiveSelf());
    EXPECT_EQ(manager->GetCurrentPanel(), a);
}

TEST_F(HudServicesTest, OpeningThePausePanelStoresTheCollectiblesAndPauses) {
    auto* hud = GameObject::Create("HUD")->AddComponent<Game::UI::UIGame>();
    auto* collections = GameObject::Create("Collections")->AddComponent<CollectionPickUpsManager>();
    GameObject::Create("Hub")->AddComponent<Game::GlobalComponent::Qwest::GameEventManager>();
    World::Get().Frame(0.02);
    // Filled in after the frame that starts the components, so Pause stores exactly this pair. One
    // true and one false also show that the order survives storage.
    collections->collectinBools = {true, false};
    hud->Pause();
    EXPECT_TRUE(GameplayUtils::OnPause());
    EXPECT_EQ(core::BaseProfile::ResolveArray<bool>(CollectionPickUpsManager::CollectionsKey),
              (std::vector<bool>{true, false}));
    hud->Resume();
    EXPECT_FALSE(GameplayUtils::OnPause());
}

}  // namespace

#include "engine/scene/SceneManager.h"
#include "hud/ControlPanel.h"
#include "hud/ControlsPanelManager.h"

namespace {

using Game::GlobalComponent::ControlPanel;
using Game::GlobalComponent::ControlsPanelManager;
using Game::GlobalComponent::ControlsType;

// Shared by both kinds of logging panel, so their calls end up in one list in the order they
// happened. SetUp empties it before each test.
std::vector<std::string> g_panels;

struct LoggingPanel : ControlPanel {
    void OnOpen() override { g_panels.push_back("open " + gameObject().Name()); }
    void OnClose() override { g_panels.push_back("close " + gameObject().Name()); }
};
// The using-declaration keeps the base class's other OnOpen overloads visible, since declaring an
// override here would otherwise hide them by name.
struct LoggingSubPanels : Game::GlobalComponent::SubPanelsController {
    using SubPanelsController::OnOpen;
    void OnOpen() override { g_panels.push_back("open " + gameObject().Name()); }
    void OnClose() override { g_panels.push_back("close " + gameObject().Name()); }
};

// The HUD's controls: the character panel (on foot and flying sub-panels) opens first; a car panel.
class ControlPanelsTest : public HudServicesTest {
protected:
    void SetUp() override {
        HudServicesTest::SetUp();
        g_panels.clear();
        // The builder runs inside LoadScene and fills carPanel and flyPanel through the captured
        // fixture, so both are null until the scene has loaded.
        engine::SceneManager::Register("Controls", [this](engine::Scene&) {
            // The manager is looked up by its path, so these names and their nesting, UI, Canvas,
            // Game, Controls, are part of what is tested.
            GameObject* ui = GameObject::Create("UI");
            GameObject* canvas = GameObject::Create("Canvas", &ui->transform());
            GameObject* game = GameObject::Create("Game", &canvas->transform());
            GameObject* controls = GameObject::Create("Controls", &game->transform());
            auto* menu = controls->AddComponent<MenuPanelManager>();
            GameObject* character = GameObject::Create("Character", &controls->transform());
            auto* anim = character->AddComponent<engine::Animator>();
            auto* sub = character->AddComponent<LoggingSubPanels>();
            sub->ControlsType = ControlsType::Character;
            for (const char* name : {"OnGround", "OnFly"}) {
                GameObject* s = GameObject::Create(name, &character->transform());
                s->AddComponent<Game::GlobalComponent::SubPanel>()->ControlsType = ControlsType::Character;
                sub->ControlPanels.emplace_back(s);
            }
            // The order of the list matters: index 0 is the panel on foot and index 1 the flying
            // one, the number the test later passes to SetControlsSubPanel.
            sub->ControlPanels[1]->SetActive(false);
            GameObject* car = GameObject::Create("Car", &controls->transform());
            car->AddComponent<engine::Animator>();
            car->AddComponent<LoggingPanel>()->ControlsType = ControlsType::Car;
            car->SetActive(false);
            menu->FirstOpen = anim;
            controls->AddComponent<ControlsPanelManager>();
            carPanel = car;
            flyPanel = sub->ControlPanels[1].Get();
        });
        // A failed load ends the test here, before its body can use the panel pointers that are
        // still null.
        ASSERT_TRUE(engine::SceneManager::LoadScene("Controls"));
        World::Get().Frame(0.02);
    }
    GameObject* carPanel = nullptr;
    GameObject* flyPanel = nullptr;
};

TEST_F(ControlPanelsTest, PanelsFollowWhatThePlayerControls) {
    using Game::GlobalComponent::Controls;
    using Game::Vehicle::VehicleType;
    ASSERT_NE(ControlsPanelManager::Instance(), nullptr);  // found at its path
    EXPECT_EQ(g_panels, (std::vector<std::string>{"open Character"}));
    Controls::SetControlsByVehicle(VehicleType::Boat);  // no panel for boats: unchanged
    EXPECT_EQ(g_panels.size(), 1u);

    Controls::SetControlsByVehicle(VehicleType::Car);
    // The old panel is closed before the new one opens, so the two are never open together.
    EXPECT_EQ(g_panels, (std::vector<std::string>{"open Character", "close Character", "open Car"}));
    EXPECT_TRUE(carPanel->ActiveSelf());
    Controls::SetControlsByType(ControlsType::Car);  // already shown: nothing
    EXPECT_EQ(g_panels.size(), 3u);

    // One call does both steps: it swaps the car panel for the character panel, then picks the
    // sub-panel with index 1.
    Controls::SetControlsSubPanel(ControlsType::Character, 1);  // back on foot, then flying
    EXPECT_FALSE(carPanel->ActiveSelf());
    EXPECT_TRUE(flyPanel->ActiveSelf());
    EXPECT_EQ(g_panels.back(), "open Character");
    {
        engine::LogCapture log;  // none in the HUD: logged, the flying panel stays
        Controls::SetControlsByType(ControlsType::Tank);
        EXPECT_TRUE(log.Contains("no control panel", engine::LogLevel::Error));
        EXPECT_TRUE(flyPanel->ActiveSelf());
    }
    // The car panel is hidden by now, so the lookup by type has to find inactive panels too.
    EXPECT_EQ(ControlsPanelManager::Instance()->GetControlPanel(ControlsType::Car), &carPanel->transform());
}

}  // namespace

#include "engine/ui/Button.h"
#include "hud/UniversalYesNoPanel.h"

namespace {

class YesNoTest : public HudServicesTest {
protected:
    void SetUp() override {
        HudServicesTest::SetUp();
        dialog = GameObject::Create("YesNo")->AddComponent<Game::UI::UniversalYesNoPanel>();
        content = GameObject::Create("Content");
        header = GameObject::Create("Header", &content->transform());
        dialog->Content = content;
        dialog->HeaderContent = header;
        dialog->HeaderText = header->AddComponent<engine::Text>();
        dialog->MessageText = content->AddComponent<engine::Text>();
        dialog->YesButton = GameObject::Create("Yes", &content->transform())->AddComponent<engine::Button>();
        content->SetActive(false);
    }
    // Showing the dialog pauses the game, and a test that fails halfway could leave it so. The
    // time scale is therefore reset here whatever the outcome.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0);
        HudServicesTest::TearDown();
    }
    Game::UI::UniversalYesNoPanel* dialog = nullptr;
    GameObject* content = nullptr;
    GameObject* header = nullptr;
};

TEST_F(YesNoTest, TheDialogOwnsThePauseOnlyWhenItCausedIt) {
    const struct {
        const char* name;
        bool pausedBefore;
        bool yes;
    } cases[] = {
        {"running, yes", false, true}, {"running, no", false, false}, {"already paused", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pausedBefore) GameplayUtils::PauseGame();
        bool answered = false;
        bool shownWhileAnswering = false;
        // The same answer serves Yes and No. It notes whether the dialog was still visible when it
        // was called, which shows whether closing or answering came first.
        auto answer = [&] {
            answered = true;
            shownWhileAnswering = content->ActiveSelf();
        };
        dialog->DisplayOffer(std::string("Exit game"), "Are you sure?", answer, answer, false);
        EXPECT_TRUE(GameplayUtils::OnPause());
        EXPECT_TRUE(header->ActiveSelf());
        EXPECT_EQ(dialog->HeaderText->text, "Exit game");
        c.yes ? dialog->YesClick() : dialog->NoClick();
        EXPECT_TRUE(answered);
        EXPECT_FALSE(shownWhileAnswering);  // closed first, so an answer may ask again
        EXPECT_FALSE(content->ActiveSelf());
        // Closing resumes the game only if the dialog paused it: the first two cases end running,
        // while the third stays paused because the pause was there before.
        EXPECT_EQ(GameplayUtils::OnPause(), c.pausedBefore);
        // Lifts the pause that the third case leaves on purpose, so no row hands a paused game on.
        GameplayUtils::ResumeGame();
    }
}

TEST_F(YesNoTest, NoHeaderHidesTheTitleAndYesCanBeDisabled) {
    int yes = 0;
    // No title is given, the No answer is null and the final flag disables Yes. NoClick below
    // therefore has to close the dialog without an answer to call.
    dialog->DisplayOffer(
        std::nullopt, "Watch an ad?", [&] { ++yes; }, nullptr, true);
    EXPECT_FALSE(header->ActiveSelf());
    EXPECT_FALSE(dialog->YesButton->Interactable());
    EXPECT_EQ(dialog->MessageText->text, "Watch an ad?");
    dialog->NoClick();  // No still closes it
    EXPECT_FALSE(content->ActiveSelf());
    // The short form has no disable flag, so it must switch Yes back on after the previous offer
    // turned it off.
    dialog->DisplayOffer("Again?", [&] { ++yes; });
    EXPECT_TRUE(dialog->YesButton->Interactable());
    dialog->YesClick();
    dialog->YesClick();  // the answers were forgotten
    // The first offer was closed with No, so its Yes answer never ran. Of the two clicks on the
    // second offer only the first counts, which leaves one.
    EXPECT_EQ(yes, 1);
}

}  // namespace
