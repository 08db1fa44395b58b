// Physics steps follow scaled game time at 0.02 s.
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Time, StepsFollowScaledTimeWithACapPerFrame) {
    World::Reset();
    for (int i = 0; i < 600; ++i) World::Get().Frame(1.0 / 60.0);
    EXPECT_EQ(Time::FixedStepCount(), 500);
    EXPECT_NEAR(Time::Now(), 10.0, 1e-9);

    World::Reset();
    Time::SetTimeScale(0.5);
    for (int i = 0; i < 100; ++i) World::Get().Frame(0.02);
    EXPECT_EQ(Time::FixedStepCount(), 50);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.0, 1e-9);

    // A reset starts the clocks over, the time scale too; a long hitch is capped at the maximum
    // frame time.
    World::Reset();
    EXPECT_EQ(Time::TimeScale(), 1.0);
    EXPECT_EQ(Time::FrameCount(), 0);
    World::Get().Frame(5.0);
    EXPECT_LE(Time::FixedStepCount(), static_cast<int64_t>(Time::MaximumDeltaTime() / 0.02) + 1);
    World::Reset();
}
