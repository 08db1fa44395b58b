// Progress values: VIP bonus and bounds, save steps, plain copies, scene and app writes, restarts,
// lifetime counters and the progress reset.
#include "ProgressFixture.h"

#include <climits>
#include <vector>

using namespace Game::Character;
using player_test::ProgressFixture;
using T = PlayerInfoType;

namespace {

// Drives a live progress manager and checks its changes in up to three places: the value in
// memory, the stored text and the plain integer copy. SetUp loads "Game" once the base fixture has
// opened an empty store and registered the scenes, so a test begins with a manager that has run
// its first frame. Tests then change values and unload, pause, quit or kill to see what had been
// written. Those that plant saved data reset the world and load the scene again, because saved
// values are read at start.
class PlayerInfoTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        Load("Game");
    }
};

TEST_F(PlayerInfoTest, FreshProfileStartsAtLevelOneAndVipOne) {
    EXPECT_EQ(PlayerInfoManager::Level(), 1);
    EXPECT_EQ(PlayerInfoManager::VipLevel(), 1);
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    // The starting level is already in the store after the first frame, before a test has changed
    // it.
    EXPECT_EQ(Stored("LvLPlayerInfo"), Int32Text(1));
    EXPECT_EQ(Info().GetMaxValue(T::Money), 2147000000);
    EXPECT_FLOAT_EQ(Info().GetVipMult(T::Experience), 20.f);
}

TEST_F(PlayerInfoTest, VipBonusTable) {
    // The rows share one manager, so each sets the VIP level and starting value itself. The bonus
    // is a percentage per VIP level: money gains 10 % per level, so 100 becomes 110 at VIP 1 and
    // 200 at VIP 10.
    struct Case {
        const char* name;
        T type;
        int vip;
        int start;
        int amount;
        bool useVip;
        int expected;
    } cases[] = {
        {"money at VIP 1", T::Money, 1, 0, 100, true, 110},
        {"money without the bonus", T::Money, 1, 0, 100, false, 100},
        {"money at VIP 0", T::Money, 0, 0, 100, true, 100},
        {"money at VIP 10", T::Money, 10, 0, 100, true, 200},
        {"experience at VIP 1", T::Experience, 1, 0, 100, true, 120},
        {"spent money has no bonus", T::TotalSpentMoney, 5, 0, 100, true, 100},
        {"a loss truncates toward zero", T::Money, 1, 100, -15, true, 84},  // -16.5 -> -16
        {"gems at VIP 3", T::Gems, 3, 0, 50, true, 51},                       // 50 * 1.03 = 51.5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Info().SetInfoValue(T::VipLvL, c.vip);
        Info().SetInfoValue(c.type, c.start);
        Info().ChangeInfoValue(c.type, c.amount, c.useVip);
        EXPECT_EQ(Info().GetInfoValue(c.type), c.expected);
        // The recorded change is the amount after bonus and truncation, not the amount passed in:
        // the loss row passes -15 and records 84 - 100 = -16.
        EXPECT_EQ(Info().InfoItems[c.type].lastValueChange, c.expected - c.start);
    }
}

TEST_F(PlayerInfoTest, ValuesStayWithinTheirBounds) {
    // 2146999500 + 1000 is 2147000500, past the cap but still within an int, so this step
    // exercises the clamp alone.
    Info().SetInfoValue(T::Money, 2146999500);
    Info().ChangeInfoValue(T::Money, 1000, false);
    EXPECT_EQ(PlayerInfoManager::Money(), 2147000000);
    // 2147000000 + 500000 is 2147500000, above INT_MAX (2147483647). A wrapped 32-bit sum would be
    // negative and end at the lower bound instead of the cap.
    Info().ChangeInfoValue(T::Money, 500000, false);
    EXPECT_EQ(PlayerInfoManager::Money(), 2147000000);
    Info().ChangeInfoValue(T::Money, INT_MAX, true);  // beyond 32 bits: still the cap
    EXPECT_EQ(PlayerInfoManager::Money(), 2147000000);
    // 2147000000 - 2147483648 is -483648, which the lower bound raises to 0.
    Info().ChangeInfoValue(T::Money, INT_MIN, false);
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    PlayerInfoManager::SetLevel(90);
    EXPECT_EQ(PlayerInfoManager::Level(), 50);
    PlayerInfoManager::SetLevel(-3);
    EXPECT_EQ(PlayerInfoManager::Level(), 1);
    // Unlike money, this counter may go below zero, but no further than -1000000.
    Info().AddSpendMoney(-5000000);
    EXPECT_EQ(PlayerInfoManager::TotalSpentMoney(), -1000000);
}

TEST_F(PlayerInfoTest, GainsWaitForTheSaveStepSpendingIsWrittenAtOnce) {
    // Each row: a change, then whether the stored money (and its plain copy) is the new value.
    struct Step {
        int change;
        bool written;
    } steps[] = {{999, false}, {1, true}, {500, false}, {-200, true}, {999, false}, {1, true}};
    int writes = 0;
    std::string last = Stored("MoneyPlayerInfo");
    // The save step counts from the last written value, not from multiples of 1000. Trace: 999
    // waits, 1000 is written, 1500 waits, 1300 is written as a loss, 2299 waits (only 999 above
    // 1300, though past 2000), 2300 is written.
    for (const auto& s : steps) {
        Info().ChangeInfoValue(T::Money, s.change, false);
        const std::string now = Stored("MoneyPlayerInfo");
        writes += now != last;
        last = now;
        EXPECT_EQ(now == Int32Text(PlayerInfoManager::Money()), s.written) << "after " << s.change;
        // Money cannot be below 0, so the default of -1 makes a missing plain copy count as not
        // written.
        EXPECT_EQ(engine::Prefs::GetInt("Money", -1) == PlayerInfoManager::Money(), s.written);
    }
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(PlayerInfoManager::Money(), 2300);
    // Values with a step of 1 are written at every gain.
    Info().ChangeInfoValue(T::Gems, 2, false);
    EXPECT_EQ(Stored("GemsPlayerInfo"), Int32Text(2));
    EXPECT_EQ(engine::Prefs::GetInt("Gems", -1), 2);
}

TEST_F(PlayerInfoTest, ListenersRunInOrderWithTheNewValue) {
    std::vector<std::string> calls;
    Info().AddOnValueChangedEvent(T::UpgradePoints, [&](int v) { calls.push_back("a" + std::to_string(v)); });
    Info().AddOnValueChangedEvent(T::UpgradePoints, [&](int v) { calls.push_back("b" + std::to_string(v)); });
    Info().ChangeInfoValue(T::UpgradePoints, 3, false);
    // Dropping from 3 to 1 through the static setter notifies too, and listeners get the new value
    // 1, not the change of -2.
    PlayerInfoManager::SetUpgradePoints(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a3", "b3", "a1", "b1"}));
}

TEST_F(PlayerInfoTest, LifetimeCountersCountOnlyGains) {
    PlayerInfoManager::SetMoney(500);
    PlayerInfoManager::SetMoney(300);
    EXPECT_EQ(PlayerInfoManager::TotalReceivedMoney(), 500);
    // Rising from 300 to 800 adds 500, giving 1000; the earlier drop to 300 took nothing off the
    // counter.
    PlayerInfoManager::SetMoney(800);
    EXPECT_EQ(PlayerInfoManager::TotalReceivedMoney(), 1000);
    Info().ChangeInfoValue(T::Gems, 3, false);
    Info().ChangeInfoValue(T::Gems, -2, false);
    EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 3);
}

TEST_F(PlayerInfoTest, SceneUnloadPauseAndQuitWriteEverything) {
    Info().ChangeInfoValue(T::Money, 10, false);
    Info().ChangeInfoValue(T::Experience, 20, false);
    // A gain of 10 is below the money save step. Without this precondition, the checks after the
    // unload could pass on a write made at the gain itself.
    ASSERT_NE(Stored("MoneyPlayerInfo"), Int32Text(10));
    int heard = 0;
    Info().AddOnValueChangedEvent(T::Money, [&](int) { ++heard; });
    Load("Menu");  // "Game" unloads
    EXPECT_EQ(Stored("MoneyPlayerInfo"), Int32Text(10));
    EXPECT_EQ(engine::Prefs::GetInt("Money", -1), 10);
    EXPECT_EQ(Stored("ExperiencePlayerInfo"), Int32Text(20));
    Info().ChangeInfoValue(T::Money, 5, false);
    EXPECT_EQ(heard, 0);  // listeners of the old scene are dropped
    // 10 from before the scene change plus 5 after it; the total would stay at 10 if the counters
    // had been dropped with the other listeners.
    EXPECT_EQ(PlayerInfoManager::TotalReceivedMoney(), 15);  // the counters listen again

    engine::World::Get().ApplicationPause(true);
    EXPECT_EQ(Stored("MoneyPlayerInfo"), Int32Text(15));
    Info().ChangeInfoValue(T::Money, 5, false);
    engine::World::Get().ApplicationQuit();
    EXPECT_EQ(Stored("MoneyPlayerInfo"), Int32Text(20));
}

TEST_F(PlayerInfoTest, OneManagerSurvivesSceneChanges) {
    auto* first = &Info();
    Info().ChangeInfoValue(T::Money, 42, false);
    Load("Menu");  // the menu builds another manager, which removes itself
    engine::World::Get().Frame(0.02);
    // The address proves survival; the value alone would not, since a new manager could have read
    // 42 back from the store.
    EXPECT_EQ(&Info(), first);
    EXPECT_EQ(PlayerInfoManager::Money(), 42);
    EXPECT_EQ(engine::FindObjectsOfType<PlayerInfoManager>().size(), 1u);
}

TEST_F(PlayerInfoTest, MoneyKeptAfterAKillOnceItsSaveStepWasReached) {
    Info().ChangeInfoValue(T::Money, 1500, true);  // 1650 with VIP 1: written
    Info().ChangeInfoValue(T::Money, 200, false);  // not yet written
    KillAndRestart();
    EXPECT_EQ(PlayerInfoManager::Money(), 1650);
    // Spending survives a kill too: the spent currency does not come back.
    Info().ChangeInfoValue(T::Money, -600, false);
    KillAndRestart();
    EXPECT_EQ(PlayerInfoManager::Money(), 1050);
    // A clean quit keeps everything.
    Info().ChangeInfoValue(T::Money, 7, false);
    Restart();
    EXPECT_EQ(PlayerInfoManager::Money(), 1057);
}

TEST_F(PlayerInfoTest, PlainMoneyCopyWinsAtStartWithoutCountingAsReceived) {
    Info().ChangeInfoValue(T::Money, 100, false);
    engine::World::Get().ApplicationQuit();
    engine::World::Reset();
    // Set after the quit and the world reset, so the old manager's full write cannot replace 900
    // with 100.
    engine::Prefs::SetInt("Money", 900);  // the plain copy, written by a reward elsewhere
    Load("Game");
    EXPECT_EQ(PlayerInfoManager::Money(), 900);
    EXPECT_EQ(PlayerInfoManager::TotalReceivedMoney(), 100);  // the 800 difference is no new gain
    // No plain copy at all (an old profile): the stored value stays.
    engine::World::Get().ApplicationQuit();
    engine::World::Reset();
    engine::Prefs::DeleteKey("Money");
    Load("Game");
    EXPECT_EQ(PlayerInfoManager::Money(), 900);
}

TEST_F(PlayerInfoTest, LoadedValueAboveItsStartWritesAtItsFirstChange) {
    // Planted while the manager from SetUp still runs. The world is then reset without
    // ApplicationQuit, so that manager does not write its own values over these two.
    core::BaseProfile::StoreValue<int32_t>(5000, "ExperiencePlayerInfo");
    core::BaseProfile::StoreValue<int32_t>(77, "LvLPlayerInfo");
    engine::World::Reset();
    Load("Game");
    EXPECT_EQ(PlayerInfoManager::Level(), 50);  // clamped
    Info().ChangeInfoValue(T::Experience, 1, false);
    EXPECT_EQ(Stored("ExperiencePlayerInfo"), Int32Text(5001));
}

TEST_F(PlayerInfoTest, ResetKeepsLifetimeCountersAndEveryGemReceived) {
    Info().ChangeInfoValue(T::Gems, 30, false);
    Info().ChangeInfoValue(T::Gems, -25, false);
    Info().ChangeInfoValue(T::Money, 5000, false);
    PlayerInfoManager::SetLevel(7);
    PlayerInfoManager::ClearPlayerInfo();
    EXPECT_EQ(PlayerInfoManager::Level(), 1);
    EXPECT_EQ(Stored("LvLPlayerInfo"), Int32Text(1));
    // Spending left 30 - 25 = 5 gems; the reset raises them to the lifetime total of 30, giving
    // spent gems back.
    EXPECT_EQ(PlayerInfoManager::Gems(), 30);
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 30);
    EXPECT_EQ(PlayerInfoManager::TotalReceivedMoney(), 5000);
    // The plain copy wins at start, so the reset has to reach it as well, or the 5000 would return
    // here.
    Restart();  // the plain copy does not bring the money back
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    EXPECT_EQ(PlayerInfoManager::Gems(), 30);
}

}  // namespace
