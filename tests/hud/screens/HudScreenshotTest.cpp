// The game scene's HUD in a real window under Xvfb: the feed's lines and the mini-map's picture
// are drawn, and the pause panel covers the HUD when the pause button is pressed. The pictures stay
// in the temporary folder for a look.
#include "content/Registration.h"
#include "engine/app/Runner.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DesktopPlatform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "app/PerformanceDetectingManager.h"
#include "engine/scene/World.h"
#include "hud/ChooseWeaponPanel.h"
#include "hud/InGameLogManager.h"
#include "hud/LightMapsManager.h"
#include "hud/Metro.h"
#include "hud/MetroManager.h"
#include "hud/MetroMarkForMiniMap.h"
#include "hud/MetroPanel.h"
#include "hud/MiniMap.h"
#include "hud/UIGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace {

// What the frame hook does in the running test (the runner keeps its hooks for the process).
std::function<void(int64_t)>& Script() {
    static std::function<void(int64_t)> script;
    return script;
}

class HudScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run -a)";
        if (!std::getenv("HEROCITY_HUD_SHOTS"))
            GTEST_SKIP() << "loads the whole game scene in a window (tens of seconds in a development build); "
                            "set HEROCITY_HUD_SHOTS=1 to take the pictures";
        static bool once = false;
        if (!once) {
            once = true;
            content::RegisterAll();
            engine::Runner::SetPlatformFactory(engine::MakeDesktopPlatform);
            engine::Runner::AddFrameHook([](const engine::RunOptions&) {
                if (Script()) Script()(engine::Time::FrameCount());
            });
        }
        dataDir = std::filesystem::temp_directory_path() / ("herocity-hud-shot-" + std::to_string(getpid()));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override {
        Script() = nullptr;
        std::filesystem::remove_all(dataDir);
    }
    std::optional<engine::Bitmap> Shoot(const std::string& name, int frames, const std::string& scene = "Game") {
        engine::RunOptions options;
        options.scene = scene;
        options.frames = frames;
        options.dataDir = dataDir.string();
        options.screenshot = (std::filesystem::temp_directory_path() / name).string();
        std::filesystem::remove(options.screenshot);
        EXPECT_EQ(engine::Runner::Run(options, scene), 0);
        return engine::Bitmap::Load(options.screenshot);
    }
    std::filesystem::path dataDir;
};

TEST_F(HudScreenshotTest, TheFeedAndTheMiniMapAreDrawn) {
    Script() = [](int64_t frame) {
        // Four frames before the picture, so the first line is still bright on a loaded machine
        // (a development build draws a few frames a second here, and a line fades in 3 s).
        if (frame != 86) return;
        auto* feed = Game::GlobalComponent::InGameLogManager::TryInstance();
        using Game::GlobalComponent::MessageType;
        if (feed) {
            feed->RegisterNewMessage(MessageType::Experience, "50");
            feed->RegisterNewMessage(MessageType::QuestStart, "Race");
            feed->RegisterNewMessage(MessageType::Money, "120");
        }
    };
    const auto img = Shoot("herocity_hud_feed.png", 90);
    ASSERT_TRUE(img.has_value());
    int green = 0;
    std::set<uint32_t> mapColours;
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) {
            const uint8_t* p = img->At(x, y);
            if (p[1] > 150 && p[0] < 70 && p[2] < 70) ++green;  // the experience line
            // The small map sits in the top-right corner.
            if (x > img->width - 230 && x < img->width - 30 && y > 110 && y < 300)
                mapColours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    EXPECT_GT(green, 40);
    EXPECT_GT(mapColours.size(), 12u);
}

TEST_F(HudScreenshotTest, ThePausePanelCoversTheHud) {
    Script() = [](int64_t frame) {
        if (frame == 30)
            if (Game::UI::UIGame* hud = Game::UI::UIGame::Instance()) hud->OpenPausePanel();
    };
    const auto img = Shoot("herocity_hud_pause.png", 60);
    ASSERT_TRUE(img.has_value());
    // The panel darkens the whole view: the middle of the screen is dark but for the buttons.
    int dark = 0, total = 0;
    for (int y = img->height / 4; y < img->height * 3 / 4; y += 4)
        for (int x = 0; x < img->width / 4; x += 4, ++total)
            if (img->At(x, y)[0] < 90 && img->At(x, y)[1] < 90 && img->At(x, y)[2] < 90) ++dark;
    EXPECT_GT(dark, total * 9 / 10);
}

// Counts the pixels near a colour.
int CountNear(const engine::Bitmap& img, int r, int g, int b, int tolerance = 30) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            if (std::abs(p[0] - r) < tolerance && std::abs(p[1] - g) < tolerance && std::abs(p[2] - b) < tolerance) ++n;
        }
    return n;
}

TEST_F(HudScreenshotTest, TheWeaponChoiceShowsTheHerosSlotsOverTheHud) {
    Script() = [](int64_t frame) {
        if (frame != 30) return;
        if (auto* chooser = engine::World::Get().FindObjectOfType<Game::UI::ChooseWeaponPanel>(true)) chooser->OpenPanel();
    };
    const auto img = Shoot("herocity_hud_weapons.png", 40);
    ASSERT_TRUE(img.has_value());
    // Six slot buttons in the quiet button colour across the middle.
    EXPECT_GT(CountNear(*img, 64, 69, 82, 8), 6 * 2000);
}

TEST_F(HudScreenshotTest, TheMenuShowsItsBackdropAndTheLevelScreen) {
    Script() = [](int64_t frame) {
        if (frame == 0) Game::GlobalComponent::PerformanceDetectingManager::SetPerformanceDetected(true);
        if (frame == 20)
            for (engine::Button* b : engine::World::Get().FindObjectsOfType<engine::Button>())
                if (b->gameObject().Name() == "LevelsButton") b->onClick.Invoke();
    };
    const auto img = Shoot("herocity_menu_levels.png", 30, "Menu");
    ASSERT_TRUE(img.has_value());
    // Level 1 is open (the button colour), the other nine locked.
    EXPECT_GT(CountNear(*img, 51, 115, 217, 12), 9000);
}

TEST_F(HudScreenshotTest, TheAchievementsOpenFromThePausePanelWithTheirProgress) {
    Script() = [](int64_t frame) {
        if (frame == 30)
            if (Game::UI::UIGame* hud = Game::UI::UIGame::Instance()) hud->OpenPausePanel();
        if (frame == 32)
            for (engine::Button* b : engine::World::Get().FindObjectsOfType<engine::Button>())
                if (b->gameObject().Name() == "AchievementsButton") b->onClick.Invoke();
    };
    const auto img = Shoot("herocity_hud_achievements.png", 40);
    ASSERT_TRUE(img.has_value());
    // Four rows in the row colour down the middle.
    EXPECT_GT(CountNear(*img, 31, 36, 51, 6), 4 * 30000);
}

TEST_F(HudScreenshotTest, AWonLevelShowsItsStars) {
    Script() = [](int64_t frame) {
        if (frame == 30)
            if (Game::UI::UIGame* hud = Game::UI::UIGame::Instance()) hud->Complete(true, 2);
    };
    const auto img = Shoot("herocity_hud_win.png", 36);
    ASSERT_TRUE(img.has_value());
    // Two lit stars of 64 by 64 (scaled with the screen), the third hidden.
    const int stars = CountNear(*img, 255, 204, 38, 10);
    EXPECT_GT(stars, 2 * 3000);
    EXPECT_LT(stars, 3 * 3000);
}

TEST_F(HudScreenshotTest, TheMetroMapCoversTheHudAndATapChoosesAStation) {
    static bool chosen = false;
    chosen = false;
    Script() = [](int64_t frame) {
        using namespace Game::GlobalComponent;
        auto* metros = MetroManager::TryInstance();
        if (!metros || metros->Metros().size() < 3) return;
        // The two stations nearest the hero, so both are in the map's view.
        Metro* from = metros->Metros()[2].Get();
        Metro* to = metros->Metros()[1].Get();
        if (frame == 30) {
            // As at the end of the way in: the full map and the metro panel over the HUD.
            metros->CurrentMetro = from;
            metros->InMetro = true;
            if (auto* map = Game::MiniMap::MiniMap::Instance()) map->ChangeMapSize(true);
            if (MetroPanel* panel = metros->FindPanel()) panel->Open();
        }
        if (frame == 32 && to && to->Mark()) to->Mark()->MarckOnClick();
        if (frame == 38) chosen = metros->TerminusMetro.Get() == to;
    };
    const auto img = Shoot("herocity_hud_metro.png", 40);
    ASSERT_TRUE(img.has_value());
    EXPECT_TRUE(chosen) << "the tap chose the station";
    // The panel darkens the screen's left edge, and its exit button sits at the bottom right.
    int dark = 0, total = 0;
    for (int y = img->height / 4; y < img->height * 3 / 4; y += 4)
        for (int x = 0; x < img->width / 8; x += 4, ++total)
            if (img->At(x, y)[0] < 40 && img->At(x, y)[1] < 40 && img->At(x, y)[2] < 40) ++dark;
    EXPECT_GT(dark, total * 9 / 10);
    EXPECT_GT(CountNear(*img, 191, 64, 51, 12), 4000) << "the exit button";
}

}  // namespace
