// The low-rate timer advanced from an owner's physics steps.
#include "core/SlowUpdateProc.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Time;
using engine::World;

namespace {

// Advances its timer in each physics step and records the step of each run with its DeltaTime.
class Owner : public engine::Behaviour {
public:
    explicit Owner(float period) {
        timer = std::make_unique<SlowUpdateProc>(
            [this] {
                runs.push_back(step);
                deltas.push_back(timer->DeltaTime());
                if (onRun) onRun();
            },
            period);
    }
    void FixedUpdate() override {
        ++step;
        timer->ProceedOnFixedUpdate();
    }
    std::unique_ptr<SlowUpdateProc> timer;
    std::function<void()> onRun;
    std::vector<int> runs;
    std::vector<float> deltas;
    int step = 0;
};

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
    Owner* Make(float period, double fixedStep) {
        Time::SetFixedDeltaTime(fixedStep);
        Time::SetMaximumDeltaTime(10);
        Owner* o = engine::GameObject::Create("Owner")->AddComponent<Owner>(period);
        World::Get().Frame(0);
        return o;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) World::Get().Frame(Time::FixedDeltaTime());
    }
};

TEST_F(TimerTest, RunsAtOnceThenPerPeriodWithTimeSinceLastRun) {
    struct Case {
        float period;
        double step;
        int advances;
        std::vector<int> runs;
        std::vector<float> deltas;
    };
    const std::vector<Case> cases = {
        // The step divides the period: every fourth advance.
        {1.f, 0.25, 9, {1, 5, 9}, {1.f, 1.f, 1.f}},
        // It does not: lateness carries over and DeltaTime is the real gap between runs.
        {1.f, 0.625, 6, {1, 3, 5, 6}, {1.f, 1.25f, 1.25f, 0.625f}},
        // A period shorter than the step runs every step; DeltaTime stays the step.
        {0.25f, 0.5, 4, {1, 2, 3, 4}, {0.25f, 0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("period " + std::to_string(c.period) + " step " + std::to_string(c.step));
        World::Reset();
        Owner* o = Make(c.period, c.step);
        Steps(c.advances);
        EXPECT_EQ(o->runs, c.runs);
        ASSERT_EQ(o->deltas.size(), c.deltas.size());
        for (size_t i = 0; i < c.deltas.size(); ++i)
            EXPECT_FLOAT_EQ(o->deltas[i], c.deltas[i]) << "run " << i;
    }
}

// With a period below the step, the old reading (period minus countdown) grew without bound.
TEST_F(TimerTest, DeltaTimeDoesNotDriftWhenPeriodIsBelowStep) {
    Owner* o = Make(0.25f, 0.5);
    Steps(200);
    ASSERT_EQ(o->runs.size(), 200u);
    EXPECT_FLOAT_EQ(o->deltas.back(), 0.5f);
}

TEST_F(TimerTest, NewPeriodCountsFromTheNextRun) {
    Owner* o = Make(1.f, 0.25);
    Steps(3);  // ran at advance 1, half-way through the wait
    o->timer->SetUpdateTime(0.5f);
    Steps(10);
    EXPECT_EQ(o->runs, (std::vector<int>{1, 5, 7, 9, 11, 13}));
}

TEST_F(TimerTest, PeriodSetInsideTheCallbackAppliesAtOnce) {
    Owner* o = Make(1.f, 0.25);
    o->onRun = [o] { o->timer->SetUpdateTime(0.5f); };
    Steps(5);
    EXPECT_EQ(o->runs, (std::vector<int>{1, 3, 5}));
}

TEST_F(TimerTest, FailingCallbackIsTriedAgainNextAdvance) {
    Owner* o = Make(1.f, 0.25);
    bool fail = true;
    o->onRun = [&] {
        if (fail) {
            fail = false;
            throw std::runtime_error("once");
        }
    };
    Steps(2);
    EXPECT_EQ(o->runs, (std::vector<int>{1, 2}));
}

TEST_F(TimerTest, NothingRunsAtTimeScaleZero) {
    Owner* o = Make(1.f, 0.25);
    Time::SetTimeScale(0);
    Steps(20);
    EXPECT_TRUE(o->runs.empty());
    // An owner that advances per frame is held too.
    o->timer->ProceedOnFixedUpdate();
    EXPECT_TRUE(o->runs.empty());
    Time::SetTimeScale(1);
    Steps(1);
    EXPECT_EQ(o->runs.size(), 1u);
}

}  // namespace
