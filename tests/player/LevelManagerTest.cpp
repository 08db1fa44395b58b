// Levels: the experience curve, level-ups with carry, the VIP bonus applied once, the level cap,
// and the stored level text.
#include "ProgressFixture.h"

#include "player/LevelManager.h"
#include "player/PlayerServices.h"

#include "engine/core/Log.h"
#include "missions/GameManager.h"

#include <vector>

using namespace Game::Character;
using namespace Game::Character::Stats;
using player_test::ProgressFixture;
using T = PlayerInfoType;

namespace {

class LevelTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        PlayerServices::Clear();
        PlayerServices::ReportLevel = [this](int level) { reported.push_back(level); };
        sceneExtras = [](engine::Scene&) { engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>(); };
        Load("Game");
        levels = LevelManager::Instance();
        levels->OnLevelUpAction.Add([this] { ++levelUps; });
        PlayerInfoManager::SetVipLevel(0);
    }
    void TearDown() override {
        PlayerServices::Clear();
        ProgressFixture::TearDown();
    }
    LevelManager* levels = nullptr;
    std::vector<int> reported;
    int levelUps = 0;
};

TEST_F(LevelTest, ExperienceCurveInSinglePrecision) {
    const std::pair<int, int> table[] = {{0, 1000},   {1, 1100},   {2, 1210},   {3, 1331},
                                         {4, 1464},   {5, 1610},   {10, 2591},  {20, 6715},
                                         {30, 17409}, {40, 45145}, {50, 117087}};
    for (auto [lvl, need] : table) EXPECT_EQ(levels->CalculateExpForLvl(lvl, 1000), need) << "level " << lvl;
    EXPECT_EQ(levels->ExpForNextLevel, 1100);  // a fresh profile at level 1
}

TEST_F(LevelTest, GainAcrossTwoLevelsCarriesTheRest) {
    // 2500 - 1100 = 1400 at level 2; 1400 - 1210 = 190 at level 3.
    levels->AddExperience(2500, false);
    EXPECT_EQ(PlayerInfoManager::Level(), 3);
    EXPECT_EQ(PlayerInfoManager::Experience(), 190);
    EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 2);
    EXPECT_EQ(levels->ExpForNextLevel, 1331);
    EXPECT_EQ(reported, (std::vector<int>{2, 3}));
    EXPECT_EQ(levelUps, 2);
    EXPECT_EQ(Stored("LvLPlayerInfo"), "{\"$content\":3,\"$type\":\"System.Int32\"}");
    EXPECT_EQ(Stored("UpgradePointsPlayerInfo"), Int32Text(2));
    // The experience reset at a level-up is written with it, so the store never holds the new
    // level with the old experience.
    EXPECT_EQ(Stored("ExperiencePlayerInfo"), Int32Text(0));
    Restart();
    EXPECT_EQ(PlayerInfoManager::Level(), 3);
    EXPECT_EQ(LevelManager::Instance()->ExpForNextLevel, 1331);
}

TEST_F(LevelTest, VipBonusAppliesOnceToTheWholeGain) {
    PlayerInfoManager::SetVipLevel(1);
    levels->AddExperience(2500, true);  // 3000: 3000 - 1100 - 1210 = 690
    EXPECT_EQ(PlayerInfoManager::Level(), 3);
    EXPECT_EQ(PlayerInfoManager::Experience(), 690);
}

TEST_F(LevelTest, BelowTheNeedNothingHappens) {
    levels->AddExperience(1099, false);
    EXPECT_EQ(PlayerInfoManager::Level(), 1);
    EXPECT_EQ(PlayerInfoManager::Experience(), 1099);
    EXPECT_TRUE(reported.empty());
    levels->AddExperience(1, false);  // exactly the need
    EXPECT_EQ(PlayerInfoManager::Level(), 2);
    EXPECT_EQ(PlayerInfoManager::Experience(), 0);
}

TEST_F(LevelTest, AtTheCapPointsAndEventsGoOn) {
    PlayerInfoManager::SetLevel(50);
    levels->ExpForNextLevel = levels->CalculateExpForLvl(50, levels->ExpForFirstLevel);
    levels->AddExperience(117087 * 2 + 5, false);
    EXPECT_EQ(PlayerInfoManager::Level(), 50);
    EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 2);
    EXPECT_EQ(reported, (std::vector<int>{50, 50}));
    EXPECT_EQ(PlayerInfoManager::Experience(), 5);
}

TEST_F(LevelTest, LevelUpLogLineOnlyWithTheDebugFlag) {
    engine::LogCapture log;
    levels->AddExperience(1100, false);
    EXPECT_FALSE(log.Contains("new lvl: 2"));
    Game::Managers::GameManager::ShowDebugs = true;
    levels->AddExperience(1210, false);
    Game::Managers::GameManager::ShowDebugs = false;
    EXPECT_TRUE(log.Contains("new lvl: 3"));
}

}  // namespace
