// Stats and upgrades: table values at the spent level, the stamina from the stats, refused
// upgrades with their messages, the level gate, and a bought level reaching the body of a
// reloaded scene.
#include "ProgressFixture.h"

#include "engine/core/Log.h"
#include "missions/GameManager.h"
#include "player/StatsManager.h"
#include "player/UpgradeElement.h"
#include "player/UpgradeManager.h"

#include <memory>

using namespace Game::Character;
using namespace Game::Character::Stats;
using player_test::ProgressFixture;

namespace {

// A body holding its stats record, as the player body does.
class StatsBody : public engine::Behaviour {
public:
    void Awake() override { stats.Init(); }
    StatsManager stats;
};

std::shared_ptr<UpgradeList> Table() {
    auto list = std::make_shared<UpgradeList>();
    list->Add({"Stamina", StatsList::Stamina, {100, 120, 140, 160, 180, 200}});
    list->Add({"Health", StatsList::Health, {100, 125, 150, 175, 200, 250}});
    return list;
}

constexpr const char* kRefused = "Not enught upgrade points or not Enough Level For Stat Uping";
constexpr const char* kMaxLevel = "max lvl for this stat";

class UpgradeTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        StatsManager::DefaultUpgradeValues() = Table();
        sceneExtras = [this](engine::Scene&) {
            auto* ui = engine::GameObject::Create("Upgrades");
            manager = ui->AddComponent<UpgradeManager>();
            manager->LevelPerStatLevel = gate;
            element = ui->AddComponent<UpgradeElement>();
            element->stat = StatsList::Stamina;
            body = engine::GameObject::Create("Player")->AddComponent<StatsBody>();
        };
        Load("Game");
        Game::Managers::GameManager::ShowDebugs = true;
    }
    void TearDown() override {
        Game::Managers::GameManager::ShowDebugs = false;
        StatsManager::DefaultUpgradeValues().reset();
        ProgressFixture::TearDown();
    }
    // Upgrade through the element, as its button does; true when the level was bought.
    bool Buy() {
        const int before = StatsManager::GetStat(element->stat);
        element->Upgrade();
        return StatsManager::GetStat(element->stat) == before + 1;
    }

    std::vector<int> gate;
    UpgradeManager* manager = nullptr;
    UpgradeElement* element = nullptr;
    StatsBody* body = nullptr;
};

TEST_F(UpgradeTest, StatValuesFromTheTable) {
    EXPECT_FLOAT_EQ(body->stats.GetPlayerStat(StatsList::Health), 100.f);
    EXPECT_FLOAT_EQ(body->stats.GetPlayerStat(StatsList::DrivingMaxSpeed), 0.f);  // no row
    core::BaseProfile::StoreValue<int32_t>(2, "Health");
    core::BaseProfile::StoreValue<int32_t>(9, "Stamina");  // stored data outside the table
    body->stats.Init();
    EXPECT_FLOAT_EQ(body->stats.GetPlayerStat(StatsList::Health), 150.f);
    EXPECT_FLOAT_EQ(body->stats.GetPlayerStat(StatsList::Stamina), 200.f);
    body->stats.upgradeValues->GetStatMas(StatsList::Health)->bonusvalue = 7;
    EXPECT_FLOAT_EQ(body->stats.GetPlayerStat(StatsList::Health), 157.f);
    body->stats.upgradeValues->ResetBonusValues();
    EXPECT_FLOAT_EQ(body->stats.GetPlayerStat(StatsList::Health), 150.f);
}

TEST_F(UpgradeTest, StaminaFollowsItsStat) {
    auto& st = body->stats.stamina;
    EXPECT_FLOAT_EQ(st.Max, 100.f);
    EXPECT_FLOAT_EQ(st.Current, 100.f);
    EXPECT_FLOAT_EQ(st.RegenPerSecond, 100.f / 60.f);
    st.Change(-30);
    core::BaseProfile::StoreValue<int32_t>(1, "Stamina");
    body->stats.UpdateSpentPoints();
    body->stats.UpdateStats(false);
    EXPECT_FLOAT_EQ(st.Max, 120.f);
    EXPECT_FLOAT_EQ(st.Current, 70.f);
    EXPECT_FLOAT_EQ(st.RegenPerSecond, 2.f);
}

TEST_F(UpgradeTest, RefusedWithoutPointsAndAtTheTopLevel) {
    engine::LogCapture log;
    EXPECT_FALSE(Buy());
    EXPECT_TRUE(log.Contains(kRefused));
    EXPECT_FLOAT_EQ(element->ButtonAlpha(), UpgradeElement::DimmedAlpha);

    PlayerInfoManager::SetUpgradePoints(6);
    EXPECT_FLOAT_EQ(element->ButtonAlpha(), 1.f);  // the button follows the points
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Buy()) << "level " << i + 1;
    EXPECT_EQ(element->ShownLevel(), 5);
    log.Clear();
    EXPECT_FALSE(Buy());
    EXPECT_TRUE(log.Contains(kMaxLevel));
    EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 1);  // the point stays unspent
    EXPECT_EQ(Stored("Stamina"), Int32Text(5));
    EXPECT_EQ(Stored("UpgradePointsPlayerInfo"), Int32Text(1));  // spent points are written at once
}

TEST_F(UpgradeTest, LevelGateBySpentLevel) {
    manager->LevelPerStatLevel = {1, 3, 5, 7, 9};
    PlayerInfoManager::SetUpgradePoints(10);
    PlayerInfoManager::SetLevel(4);
    engine::LogCapture log;
    EXPECT_TRUE(Buy());   // 1st level: entry 0 = 1
    EXPECT_TRUE(Buy());   // 2nd level: entry 1 = 3
    EXPECT_FALSE(Buy());  // 3rd level: entry 2 = 5
    EXPECT_TRUE(log.Contains(kRefused));
    EXPECT_FALSE(element->IsCanRaise());
    PlayerInfoManager::SetLevel(9);
    EXPECT_TRUE(element->IsCanRaise());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Buy());
    // At the top level with a player below the last entry, the gate reads its last entry rather
    // than past the list.
    PlayerInfoManager::SetLevel(8);
    log.Clear();
    EXPECT_FALSE(Buy());
    EXPECT_TRUE(log.Contains(kRefused));
}

TEST_F(UpgradeTest, BoughtLevelReachesTheBodyOfAReloadedScene) {
    Load("Game");  // a new scene: a new body with its own record
    ASSERT_NE(StatsManager::Instance(), nullptr);
    EXPECT_EQ(StatsManager::Instance(), &body->stats);
    PlayerInfoManager::SetUpgradePoints(1);
    ASSERT_TRUE(Buy());
    EXPECT_FLOAT_EQ(body->stats.stamina.Max, 120.f);
    EXPECT_FLOAT_EQ(body->stats.GetPlayerStat(StatsList::Stamina), 120.f);
    Restart();
    EXPECT_FLOAT_EQ(body->stats.stamina.Max, 120.f);
}

TEST_F(UpgradeTest, TabsSwitchTheirBackgrounds) {
    auto* on1 = engine::GameObject::Create("On1");
    auto* off1 = engine::GameObject::Create("Off1");
    auto* on2 = engine::GameObject::Create("On2");
    auto* off2 = engine::GameObject::Create("Off2");
    manager->Panels = {{"Melee", PanelsList::MeleeWeapon, on1, off1}, {"Fly", PanelsList::Fly, on2, off2}};
    element->panel = PanelsList::Fly;
    element->SwitchButton();
    EXPECT_FALSE(on1->ActiveSelf());
    EXPECT_TRUE(off1->ActiveSelf());
    EXPECT_TRUE(on2->ActiveSelf());
    EXPECT_FALSE(off2->ActiveSelf());
}

}  // namespace
