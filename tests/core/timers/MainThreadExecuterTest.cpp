// The main-thread queue: order, the per-frame limit, and one executer per process.
#include "core/MainThreadExecuter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <vector>

using engine::GameObject;
using engine::World;

namespace {

// Resets the world before and after each test, because the queue and the instance are reached
// through static calls and would otherwise carry over from one test to the next.
class ExecuterTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
    MainThreadExecuter* Make() {
        auto* e = GameObject::Create("MainThreadExecuter")->AddComponent<MainThreadExecuter>();
        // A frame of zero length lets the new component start before the test goes on.
        World::Get().Frame(0);
        return e;
    }
};

TEST_F(ExecuterTest, TwelveCallbacksRunFiveFiveTwoInOrder) {
    Make();
    std::vector<int> ran;
    for (int i = 0; i < 12; ++i) MainThreadExecuter::Run([&ran, i] { ran.push_back(i); });
    std::vector<size_t> perFrame;
    // The fourth frame shows that the queue is empty after 5 + 5 + 2 and that nothing runs twice.
    for (int f = 0; f < 4; ++f) {
        const size_t before = ran.size();
        World::Get().Frame(0.016);
        perFrame.push_back(ran.size() - before);
    }
    EXPECT_EQ(perFrame, (std::vector<size_t>{5, 5, 2, 0}));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);
}

TEST_F(ExecuterTest, CallbackQueuedDuringADrainWaitsWhenTheFrameIsFull) {
    Make();
    int late = 0;
    for (int i = 0; i < 5; ++i)
        MainThreadExecuter::Run([&late, i] {
            // The first callback queues another one behind the four still waiting. That makes it
            // the sixth, one past the limit of five, so it has to wait for the second frame.
            if (i == 0) MainThreadExecuter::Run([&late] { ++late; });
        });
    World::Get().Frame(0.016);
    EXPECT_EQ(late, 0);
    World::Get().Frame(0.016);
    EXPECT_EQ(late, 1);
}

// Queueing needs no instance: the null check proves that none exists yet, and the callback must
// still run exactly once after one is made.
TEST_F(ExecuterTest, WorkQueuedBeforeTheExecuterExistsIsKept) {
    int ran = 0;
    MainThreadExecuter::Run([&] { ++ran; });
    EXPECT_EQ(MainThreadExecuter::Instance(), nullptr);
    Make();
    World::Get().Frame(0.016);
    EXPECT_EQ(ran, 1);
}

TEST_F(ExecuterTest, SecondExecuterRemovesItselfAndTheFirstSurvivesSceneChanges) {
    engine::SceneManager::Register("ExecA", [](engine::Scene&) {
        GameObject::Create("MainThreadExecuter")->AddComponent<MainThreadExecuter>();
    });
    engine::SceneManager::Register("ExecB", [](engine::Scene&) {
        GameObject::Create("MainThreadExecuter")->AddComponent<MainThreadExecuter>();
    });
    engine::SceneManager::LoadScene("ExecA");
    World::Get().Frame(0.016);
    MainThreadExecuter* first = MainThreadExecuter::Instance();
    ASSERT_NE(first, nullptr);
    int ran = 0;
    // Seven callbacks need two frames, five and then two. They are queued before the scene change,
    // so the queue has to outlive it as well.
    for (int i = 0; i < 7; ++i) MainThreadExecuter::Run([&] { ++ran; });

    engine::SceneManager::LoadScene("ExecB");
    World::Get().Frame(0.016);
    World::Get().Frame(0.016);
    // The second scene creates its own executer, yet the instance must still be the first one and
    // only a single executer may be left.
    EXPECT_EQ(MainThreadExecuter::Instance(), first);
    EXPECT_EQ(World::Get().FindObjectsOfType<MainThreadExecuter>().size(), 1u);
    EXPECT_EQ(ran, 7);
}

}  // namespace
