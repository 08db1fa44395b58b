// Regenerating stats: bounded changes, set-up, the regeneration steps and the display refresh.
#include "player/CharacterStat.h"
#include "player/CharacterStatDisplay.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Game::Character;
using engine::World;

namespace {

// Tests a regenerating stat directly and through a body that steps it in the physics update. This
// display counts refreshes and records change reactions separately, because the stat reports the
// two in different ways. The holder notes the value after each step, so tests can check single
// steps. Stat and display share a body but are linked only where a test sets StatDisplay.
class CountingDisplay : public CharacterStatDisplay {
public:
    void UpdateDisplayValue() override { ++updates; }
    void OnChanged(float amount) override { changes.push_back(amount); }
    int updates = 0;
    std::vector<float> changes;
};

// Holds a stat and runs its regeneration in the physics step, as a body does.
class StatHolder : public engine::Behaviour {
public:
    // Records after the step, so trace[0] is already the value following the first regeneration.
    void FixedUpdate() override {
        stat.DoFixedUpdate();
        trace.push_back(stat.Current);
    }
    CharacterStat stat{"Stamina", 100.f};
    std::vector<float> trace;
};

class CharacterStatTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        auto* go = engine::GameObject::Create("Body");
        holder = go->AddComponent<StatHolder>();
        display = go->AddComponent<CountingDisplay>();
    }
    void TearDown() override { World::Reset(); }
    void Steps(int n) {
        // Each 0.02 s frame runs one physics step, so n frames add n trace entries.
        for (int i = 0; i < n; ++i) World::Get().Frame(0.02);
    }
    StatHolder* holder = nullptr;
    CountingDisplay* display = nullptr;
};

TEST_F(CharacterStatTest, ChangesStayInRangeAndReachTheDisplay) {
    CharacterStat s{"Health", 100.f, 40.f};
    s.StatDisplay = display;
    // 40 + 80 is held at 100, and 100 - 150 at 0. The display still receives the amounts asked
    // for, 80 and -150, not the part applied.
    s.Change(80);
    EXPECT_FLOAT_EQ(s.Current, 100.f);
    s.Change(-150);
    EXPECT_FLOAT_EQ(s.Current, 0.f);
    EXPECT_EQ(display->changes, (std::vector<float>{80.f, -150.f}));
    EXPECT_FLOAT_EQ(display->ShownCurrent(), 0.f);

    s.Setup(3, 100);
    s.SetAmount(-5);  // continuous costs: value only, no change reaction
    EXPECT_FLOAT_EQ(s.Current, 0.f);
    // Still the two entries from Change: neither Setup nor SetAmount adds one.
    EXPECT_EQ(display->changes.size(), 2u);
}

TEST_F(CharacterStatTest, SetupTable) {
    struct Case {
        float current, max, expectCurrent, expectMax;
    } cases[] = {
        {250, 0, 100, 100},  // no new max: full at the old one
        {50, 80, 50, 80},
        {-20, 80, 0, 80},  // never below 0
    };
    for (const auto& c : cases) {
        CharacterStat s{"S", 100.f};
        s.StatDisplay = display;
        s.Setup(c.current, c.max);
        EXPECT_FLOAT_EQ(s.Current, c.expectCurrent);
        EXPECT_FLOAT_EQ(s.Max, c.expectMax);
        EXPECT_FLOAT_EQ(display->ShownCurrent(), c.expectCurrent);
    }
    CharacterStat s{"S", 60.f, 10.f};
    // Without arguments the stat fills to its own maximum, from 10 to 60.
    s.Setup();
    EXPECT_FLOAT_EQ(s.Current, 60.f);
}

TEST_F(CharacterStatTest, RegenerationOvershootsOneStepThenSettles) {
    holder->stat.RegenPerSecond = 10;
    holder->stat.Current = 99.9f;
    Steps(3);
    ASSERT_EQ(holder->trace.size(), 3u);
    // At 10 per second a 0.02 s step adds 0.2, so 99.9 becomes 100.1. The bound is applied on the
    // following step, which brings it back to 100.
    EXPECT_NEAR(holder->trace[0], 100.1f, 1e-4f);
    EXPECT_FLOAT_EQ(holder->trace[1], 100.f);
    EXPECT_FLOAT_EQ(holder->trace[2], 100.f);
    EXPECT_NEAR(holder->stat.RegenModifier(), 0.2f, 1e-6f);
}

TEST_F(CharacterStatTest, RateChangeAppliesFromTheNextStep) {
    holder->stat.RegenPerSecond = 1;
    holder->stat.Current = 10;
    Steps(1);
    holder->stat.RegenPerSecond = 3;
    Steps(1);
    EXPECT_NEAR(holder->trace[0], 10.02f, 1e-4f);
    // The difference isolates the second step: 3 per second times 0.02 s is 0.06, whatever the
    // first step added.
    EXPECT_NEAR(holder->trace[1] - holder->trace[0], 0.06f, 1e-4f);
}

TEST_F(CharacterStatTest, DisplayRefreshedOncePerSecondAndOnReachingMax) {
    holder->stat.StatDisplay = display;
    holder->stat.RegenPerSecond = 10;
    holder->stat.Current = 70;
    // Drops refreshes counted before the steps, so the 2 below belong to the two seconds alone.
    display->updates = 0;
    Steps(100);  // 2 s: 70 -> 90
    EXPECT_EQ(display->updates, 2);
    EXPECT_NEAR(holder->stat.Current, 90.f, 1e-3f);
    // The missing 10 takes 50 steps of 0.2, so the last ten run at or near full.
    Steps(60);  // reaches 100 partway
    EXPECT_FLOAT_EQ(holder->stat.Current, 100.f);
    EXPECT_FLOAT_EQ(display->ShownCurrent(), 100.f);  // not the last once-a-second value
    const int atFull = display->updates;
    // Fifty steps make a whole second, long enough for a once-a-second refresh to show up if it
    // still ran.
    Steps(50);
    EXPECT_EQ(display->updates, atFull);  // nothing more to show while full
    // Regeneration refreshes the shown value but does not count as a change.
    EXPECT_TRUE(display->changes.empty());
}

TEST_F(CharacterStatTest, NoRegenerationWithoutRate) {
    holder->stat.Current = 50;
    Steps(10);
    EXPECT_FLOAT_EQ(holder->stat.Current, 50.f);
}

}  // namespace
