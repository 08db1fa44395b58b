// Four threads queue callbacks while the main thread runs frames: every callback runs exactly
// once, on the main thread, at most five a frame, and each thread's callbacks keep their order.
#include "core/MainThreadExecuter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using engine::World;

TEST(MainThreadExecuterStress, FourThreadsWhileFramesRun) {
    World::Reset();
    engine::GameObject::Create("MainThreadExecuter")->AddComponent<MainThreadExecuter>();
    World::Get().Frame(0);

    constexpr int kThreads = 4;
    constexpr int kPerThread = 2500;
    const std::thread::id mainThread = std::this_thread::get_id();

    // Touched only by the callbacks, which must all run on the main thread.
    std::vector<std::vector<int>> seen(kThreads);
    int ranThisFrame = 0;
    int offMain = 0;

    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                MainThreadExecuter::Run([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    seen[static_cast<size_t>(t)].push_back(i);
                    ++ranThisFrame;
                });
                if (i % 64 == 0) std::this_thread::yield();
            }
            finished.fetch_add(1);
        });
    }

    int total = 0;
    int mostInAFrame = 0;
    auto frame = [&] {
        ranThisFrame = 0;
        World::Get().Frame(0.016);
        total += ranThisFrame;
        mostInAFrame = std::max(mostInAFrame, ranThisFrame);
    };
    // Frames run while the producers are still queueing...
    while (finished.load() < kThreads) frame();
    for (auto& p : producers) p.join();
    // ...and then drain the rest, five a frame.
    const int rest = static_cast<int>(MainThreadExecuter::Pending());
    for (int f = 0; f < rest / 5 + 2; ++f) frame();

    EXPECT_LE(mostInAFrame, 5);
    EXPECT_EQ(total, kThreads * kPerThread);
    EXPECT_EQ(offMain, 0);
    EXPECT_EQ(MainThreadExecuter::Pending(), 0u);
    for (int t = 0; t < kThreads; ++t) {
        const auto& s = seen[static_cast<size_t>(t)];
        ASSERT_EQ(s.size(), static_cast<size_t>(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(s[static_cast<size_t>(i)], i) << "thread " << t;
    }
    World::Reset();
}
