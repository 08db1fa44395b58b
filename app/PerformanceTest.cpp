/*
 * Three benchmarks share one life cycle: Init arms the test, the frame or physics updates do the
 * work, and EndTesting passes the score to the listeners through CallEndTestingEvent. FpsTest
 * counts rendered frames, InstantiateTest fills the scene with copies, and CPUTest times batches
 * of text work. The first and last run for a set time, while InstantiateTest ends after a number
 * of successful copies.
 */
#include "app/PerformanceTest.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <regex>
#include <stdexcept>

namespace Game::GlobalComponent {

void PerformanceTest::CallEndTestingEvent(float score, PerformanceTest* test) {
    // Set before the listeners run, because PerformanceDetecting reads it from inside its listener
    // to see whether the whole group has ended.
    IsEnd = true;
    // Iterating over a copy keeps the loop valid if a listener adds to or clears the list.
    auto listeners = EndTestingEvent;
    for (auto& l : listeners)
        if (l) l(score, test);
}

// ---------------------------------------------------------------- FpsTest

void FpsTest::Init() {
    timer_ = DetectingTime;
    isInit_ = true;
}

void FpsTest::Update() {
    if (!isInit_) return;
    // Timer goes first, so the frame that ends the test is not part of the reported score;
    // ChangeFps still counts it, but isInit_ is false by then and absFps_ stays untouched.
    Timer();
    ChangeFps();
}

void FpsTest::Timer() {
    timer_ -= static_cast<float>(engine::Time::DeltaTime());
    if (timer_ > 0.f) return;
    isInit_ = false;
    // The final rate is frames over time, replacing the running mean of momentary rates: 290
    // frames in 5 s are 58 per second, a score of 100 at the default MaxFps.
    absFps_ = static_cast<float>(fpsCounter_) / DetectingTime;
    EndTesting();
}

void FpsTest::ChangeFps() {
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    if (dt <= 0.f) return;
    sumFps_ += 1.f / dt;
    ++fpsCounter_;
    fps_ = 1.f / dt;
    if (isInit_) absFps_ = sumFps_ / static_cast<float>(fpsCounter_);
}

void FpsTest::EndTesting() {
    Result = absFps_ * 100.f / MaxFps;
    CallEndTestingEvent(Result, this);
}

// ---------------------------------------------------------------- InstantiateTest

void InstantiateTest::Init() {
    IsEnd = false;
    timer_ = DetectingTime / InstantiateObjectsCount;
    counter_ = 1.f;
    count_ = 0;
    const float step = static_cast<float>(engine::Time::FixedDeltaTime());
    // When one physics step is longer than a copy's share of the time, several tries go into each
    // step: 500 copies in 5 s leave 0.01 s each, so a 0.02 s step makes 2. FixedUpdate drops any
    // fraction.
    if (timer_ < step) counter_ = step / timer_;
}

void InstantiateTest::FixedUpdate() {
    if (IsEnd || InstantiateObjectsCount <= 0.f) return;
    if (timer_ <= 0.f) {
        for (int i = 0; i < static_cast<int>(counter_); ++i) {
            // A failed try costs 10 points and does not raise count_, so only successful copies
            // bring the end nearer.
            try {
                TryInstantiate();
            } catch (const std::exception&) {
                CatchInstantiate();
            }
        }
    }
    timer_ -= static_cast<float>(engine::Time::FixedDeltaTime());
    if (static_cast<float>(count_) >= InstantiateObjectsCount) EndTesting();
}

void InstantiateTest::TryInstantiate() {
    if (InstantiatePoints.empty() || InstantiateObjects.empty()) throw std::runtime_error("nothing to place");
    engine::GameObject* point =
        InstantiatePoints[static_cast<size_t>(engine::Random::Range(0, int(InstantiatePoints.size())))].Get();
    engine::GameObject* prefab =
        InstantiateObjects[static_cast<size_t>(engine::Random::Range(0, int(InstantiateObjects.size())))].Get();
    if (!point || !prefab) throw std::runtime_error("a template or point is gone");
    engine::GameObject* copy = engine::Instantiate(prefab, point->transform().Position(), point->transform().Rotation());
    if (!copy) throw std::runtime_error("the copy failed");
    copy->SetName(std::to_string(count_));
    ++count_;
    objectsInScene_.emplace_back(copy);
    // Checked after adding, so with a cap of 50 the 51st copy pushes out the oldest. Its entry is
    // erased even if the object is already gone, while count_ still includes it.
    if (static_cast<float>(objectsInScene_.size()) > MaxObjectOnScene) {
        if (engine::GameObject* oldest = objectsInScene_.front().Get()) engine::World::Get().Destroy(oldest);
        objectsInScene_.erase(objectsInScene_.begin());
    }
}

void InstantiateTest::EndTesting() {
    CallEndTestingEvent(Result, this);
    engine::Log::Info("{} {}", gameObject().Name(), Result);
}

// ---------------------------------------------------------------- CPUTest

const std::string& CPUTest::SampleText() {
    static const std::string text = [] {
        // A fixed pseudo-random sequence, so every device measures the same work.
        std::string out;
        // Four records of eight 60-letter lines hold 1920 letters, which is what remains once
        // headers and line breaks are stripped.
        const char bases[] = {'a', 'c', 'g', 't'};
        uint32_t state = 42;
        for (int record = 0; record < 4; ++record) {
            out += ">ONE sample record " + std::to_string(record) + "\n";
            for (int line = 0; line < 8; ++line) {
                for (int i = 0; i < 60; ++i) {
                    // The unsigned arithmetic wraps at 32 bits by definition, so the sequence is
                    // the same on each device. The letter comes from higher bits, as the lowest
                    // bits of such a generator repeat quickly.
                    state = state * 1664525u + 1013904223u;
                    out += bases[(state >> 24) & 3u];
                }
                out += '\n';
            }
        }
        return out;
    }();
    return text;
}

std::vector<std::string> CPUTest::VariantsCopy() {
    return {"agggtaaa|tttaccct",         "[cgt]gggtaaa|tttaccc[acg]", "a[act]ggtaaa|tttacc[agt]t",
            "ag[act]gtaaa|tttac[agt]ct", "agg[act]taaa|ttta[agt]cct", "aggg[acg]aaa|ttt[cgt]ccct",
            "agggt[cgt]aa|tt[acg]accct", "agggta[cgt]a|t[acg]taccct", "agggtaa[cgt]|[acg]ttaccct"};
}

void CPUTest::Init() {
    t_ = 0;
    absLeadTime_ = 0;
    timer_ = DetectingTime;
    // Starts high so that the first batch under 10 s becomes the minimum.
    minLeadTime_ = 10000;
    maxLeadTime_ = 0;
    results_.clear();
    isInit_ = true;
}

void CPUTest::RunBatch() {
    // Compiled once and before the clock is read, so its cost is in no batch time.
    static const std::regex strip(">.*\n|\n");
    auto now = [this] {
        if (ClockMilliseconds) return ClockMilliseconds();
        // steady_clock does not go backwards, so a clock adjustment on the device cannot distort a
        // batch.
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    const double start = now();
    const int times = static_cast<int>(count * point);
    for (int i = 0; i < times; ++i) {
        std::string cleaned = std::regex_replace(SampleText(), strip, "");
        std::vector<std::string> variants = VariantsCopy();
        (void)cleaned;
        (void)variants;
    }
    t_ = now() - start;
    results_.push_back(t_);
    minLeadTime_ = std::min(minLeadTime_, t_);
    maxLeadTime_ = std::max(maxLeadTime_, t_);
    // The mean covers every batch since Init, so one slow step weighs less as more batches follow.
    absLeadTime_ = std::accumulate(results_.begin(), results_.end(), 0.0) / static_cast<double>(results_.size());
}

void CPUTest::FixedUpdate() {
    if (IsEnd || !isInit_) return;
    RunBatch();
    // Counts physics time, not the time spent in the batch: 5 s at a 0.02 s step mean about 250
    // batches, however long each one takes.
    timer_ -= static_cast<float>(engine::Time::FixedDeltaTime());
    if (timer_ > 0.f) return;
    isInit_ = false;
    EndTesting();
}

void CPUTest::EndTesting() {
    // Each millisecond of the mean batch time costs two points: 10 ms gives 80 and 20 ms gives 60.
    Result = static_cast<float>(100.0 - 2.0 * absLeadTime_);
    engine::Log::Info("{}", Result);
    CallEndTestingEvent(Result, this);
}

}  // namespace Game::GlobalComponent
