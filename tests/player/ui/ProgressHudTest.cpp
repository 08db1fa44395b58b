// The game scene's progress HUD driven by a synthetic pointer: refused and bought upgrades with
// their messages and texts, tabs, and the level bar following experience across a scene reload.
#include "tests/player/ProgressFixture.h"
#include "tests/player/ui/UiTap.h"

#include "content/PlayerPlacement.h"
#include "content/ProgressHud.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/LevelManager.h"
#include "player/StatsManager.h"
#include "player/UpgradeElement.h"
#include "player/UpgradeManager.h"

#include <string>

using namespace Game::Character;
using namespace Game::Character::Stats;
using engine::GameObject;
using uitap::Require;
using uitap::Tap;

namespace {

// A body holding its stats record, as the player body does.
class StatsBody : public engine::Behaviour {
public:
    void Awake() override { stats.Init(); }
    StatsManager stats;
};

// Each path is built from the one above it, which works because the constants of one source file
// are initialised from top to bottom.
const std::string kHud = "ProgressHud";
const std::string kPanel = kHud + "/UpgradePanel";
const std::string kStaminaRow = kPanel + "/HeroPage/StaminaRow";

// A missing object or one without a Text gives the marker "<no text>" instead of a null access, so
// the caller's comparison fails with a readable value.
std::string TextAt(const std::string& path) {
    GameObject* go = Require(path);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no text>";
}

class ProgressHudTest : public player_test::ProgressFixture,
                        public ::testing::WithParamInterface<engine::Vec2> {
protected:
    // The screen size and sceneExtras are set before Load, so that the scene comes up at the size
    // under test with the managers, the HUD and the body in it.
    void SetUp() override {
        ProgressFixture::SetUp();
        engine::Screen::SetSize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
        sceneExtras = [](engine::Scene& s) {
            content::PlacePlayerManagers(s, true);
            content::PlaceProgressHud(s);
            GameObject::Create("Player")->AddComponent<StatsBody>();
        };
        Load("Game");
    }
    // The screen size is not part of the fixture, so it is put back by hand; otherwise the 2400 by
    // 1080 run would pass its size on to later tests.
    void TearDown() override {
        ProgressFixture::TearDown();
        engine::Screen::SetSize(1280, 720);
    }
    // Opens the panel through its button, as a player would. Tests call this before they tap Buy
    // or read a row, since the rows need the extra frame first.
    void OpenUpgrades() {
        Tap(kHud + "/UpgradesButton");
        ASSERT_NE(GameObject::Find(kPanel), nullptr);
        engine::World::Get().Frame(0.02);  // the rows start
    }
    float BuyAlpha() { return Require(kStaminaRow + "/Buy")->GetComponent<engine::Image>()->color.w; }
};

TEST_P(ProgressHudTest, TheHudLiesOnTheScreen) {
    OpenUpgrades();
    for (const std::string& path :
         {kHud + "/LevelBar", kHud + "/StaminaBar", kHud + "/UpgradesButton", kPanel})
        EXPECT_TRUE(uitap::Inside(*Require(path), GetParam())) << path;
}

TEST_P(ProgressHudTest, PressingBuyWithoutPointsShowsTheRefusalAndChangesNothing) {
    OpenUpgrades();
    EXPECT_FLOAT_EQ(BuyAlpha(), UpgradeElement::DimmedAlpha);
    Tap(kStaminaRow + "/Buy");

    EXPECT_EQ(TextAt(kPanel + "/Message/Text"), UpgradeManager::kNotEnoughMessage);
    EXPECT_EQ(StatsManager::GetStat(StatsList::Stamina), 0);
    EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 0);
    EXPECT_EQ(TextAt(kStaminaRow + "/Value/Text"), "100");
    EXPECT_EQ(TextAt(kHud + "/StaminaBar/StaminaValue/Text"), "100");
    EXPECT_FLOAT_EQ(Require(kStaminaRow + "/Level")->GetComponent<engine::Slider>()->Value(), 0.f);
}

TEST_P(ProgressHudTest, PressingBuyWithPointsSpendsOneAndRaisesTheStat) {
    PlayerInfoManager::SetUpgradePoints(2);
    OpenUpgrades();
    EXPECT_FLOAT_EQ(BuyAlpha(), 1.f);
    EXPECT_EQ(TextAt(kPanel + "/Points/Text"), "Upgrade points: 2");
    Tap(kStaminaRow + "/Buy");

    EXPECT_EQ(TextAt(kPanel + "/Message/Text"), "");
    EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 1);
    EXPECT_EQ(StatsManager::GetStat(StatsList::Stamina), 1);
    EXPECT_EQ(TextAt(kPanel + "/Points/Text"), "Upgrade points: 1");
    // One level adds 20 to the base of 100, and both the row and the HUD bar must show it without
    // the panel being reopened.
    EXPECT_EQ(TextAt(kStaminaRow + "/Value/Text"), "120");
    EXPECT_EQ(TextAt(kHud + "/StaminaBar/StaminaValue/Text"), "120");
    // The slider counts bought levels and not a fraction: 0 before the purchase, 1 after it.
    EXPECT_FLOAT_EQ(Require(kStaminaRow + "/Level")->GetComponent<engine::Slider>()->Value(), 1.f);
}

TEST_P(ProgressHudTest, TheLevelGateAndTheTopLevelRefuseWithTheirMessages) {
    // With one level spent, the next purchase asks for player level 3: level 1 is refused, level 3
    // passes. With two spent it asks for 5, so 4 is refused. With five spent the gate's list is
    // used up and the top-level message comes.
    struct Case {
        int level, spent;
        const char* message;  // "" when the level is bought
    };
    // The scene's gate asks for levels 1, 3, 5, 7 and 9 by spent level.
    const Case cases[] = {
        {1, 1, UpgradeManager::kNotEnoughMessage},
        {3, 1, ""},
        {4, 2, UpgradeManager::kNotEnoughMessage},
        {9, 5, UpgradeManager::kMaxLevelMessage},
    };
    OpenUpgrades();
    // The panel stays open throughout, so each tap has to replace the message of the case before:
    // the bought case must clear the refusal.
    for (const Case& c : cases) {
        PlayerInfoManager::SetLevel(c.level);
        StatsManager::SaveStat(StatsList::Stamina, c.spent);
        // A point is there each time, so a refusal comes from the gate or the top level and not
        // from missing points.
        PlayerInfoManager::SetUpgradePoints(1);
        Tap(kStaminaRow + "/Buy");
        const bool bought = std::string(c.message).empty();
        EXPECT_EQ(TextAt(kPanel + "/Message/Text"), c.message) << c.level << "/" << c.spent;
        EXPECT_EQ(StatsManager::GetStat(StatsList::Stamina), c.spent + (bought ? 1 : 0));
        EXPECT_EQ(PlayerInfoManager::UpgradePoints(), bought ? 0 : 1);
    }
}

TEST_P(ProgressHudTest, TabsShowTheirOwnPage) {
    OpenUpgrades();
    Tap(kPanel + "/DefenceTab");
    // Find doubles as the visibility check: the page and the marker of the tab not chosen are not
    // found by path.
    EXPECT_NE(GameObject::Find(kPanel + "/DefencePage"), nullptr);
    EXPECT_EQ(GameObject::Find(kPanel + "/HeroPage"), nullptr);
    EXPECT_NE(GameObject::Find(kPanel + "/DefenceTab/Selected"), nullptr);
    EXPECT_EQ(GameObject::Find(kPanel + "/HeroTab/Selected"), nullptr);
    Tap(kPanel + "/HeroTab");
    EXPECT_NE(GameObject::Find(kStaminaRow), nullptr);
}

TEST_P(ProgressHudTest, TheLevelBarFollowsExperienceAcrossLevelsAndAReload) {
    struct Step {
        int gain;
        const char* level;
        float fill;
    };
    // Level 1 needs 1100, level 2 needs 1210, level 3 needs 1331.
    const Step steps[] = {
        {550, "1", 0.5f},
        {550, "2", 0.f},
        {605, "2", 0.5f},
        {1900, "3", 1295.f / 1331.f},
    };
    // Gains add up: 550 of 1100 is half, and another 550 completes level 1 exactly and leaves
    // level 2 empty. 605 of 1210 is half again, and 605 + 1900 - 1210 leaves 1295 of the 1331 for
    // level 3.
    auto check = [](const Step& s) {
        LevelManager::Instance()->AddExperience(s.gain, false);
        EXPECT_EQ(TextAt(kHud + "/LevelBar/Level/LevelText"), s.level) << s.gain;
        auto* fill =
            Require(kHud + "/LevelBar/ExperienceTrack/ExperienceFill")->GetComponent<engine::Image>();
        EXPECT_NEAR(fill->FillAmount(), s.fill, 1e-5f) << s.gain;
    };
    for (const Step& s : steps) check(s);
    // The next scene's bar listens anew.
    Load("Game");
    EXPECT_EQ(TextAt(kHud + "/LevelBar/Level/LevelText"), "3");
    // 1295 + 36 = 1331 completes level 3 exactly, which works only if the experience within the
    // level outlived the reload.
    check({36, "4", 0.f});
}

INSTANTIATE_TEST_SUITE_P(Screens, ProgressHudTest,
                         ::testing::Values(engine::Vec2{1280, 720}, engine::Vec2{2400, 1080}),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so the floats are cut to integers first; "1280.000000" would not do
                             // because of its dot.
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
