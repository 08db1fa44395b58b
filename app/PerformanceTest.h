#pragma once
// The device benchmarks of the first-run performance test. Each reports a score on 0..100 when it
// ends; a test marked IsNotReturnResults only loads the device and is not counted.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace Game::GlobalComponent {

class PerformanceTest : public engine::Behaviour {
public:
    using CalcOfResults = std::function<void(float score, PerformanceTest* test)>;

    bool IsEnd = false;
    bool IsNotReturnResults = false;
    float DetectingTime = 5.f;
    float Result = 0.f;
    std::vector<CalcOfResults> EndTestingEvent;

    virtual void Init() = 0;
    virtual float GetResult() { return Result; }
    virtual void EndTesting() = 0;

protected:
    void CallEndTestingEvent(float score, PerformanceTest* test);
};

// Frames per second over the test time; a steady MaxFps scores 100.
class FpsTest : public PerformanceTest {
public:
    float MaxFps = 58.f;

    void Init() override;
    void Update() override;
    void EndTesting() override;

    int FrameCount() const { return fpsCounter_; }

private:
    void Timer();
    void ChangeFps();

    float timer_ = 0.f;
    float sumFps_ = 0.f;
    int fpsCounter_ = 0;
    float fps_ = 0.f;
    float absFps_ = 0.f;
    bool isInit_ = false;
};

// A load generator: copies templates into the scene up to a cap.
class InstantiateTest : public PerformanceTest {
public:
    std::vector<engine::Weak<engine::GameObject>> InstantiateObjects;
    std::vector<engine::Weak<engine::GameObject>> InstantiatePoints;
    float MaxObjectOnScene = 50.f;
    float InstantiateObjectsCount = 100.f;

    void Init() override;
    void FixedUpdate() override;
    void EndTesting() override;

    float Counter() const { return counter_; }
    int Count() const { return count_; }

private:
    void TryInstantiate();
    void CatchInstantiate() { Result -= 10.f; }

    std::vector<engine::Weak<engine::GameObject>> objectsInScene_;
    float timer_ = 0.f;
    float counter_ = 1.f;
    int count_ = 0;
};

// Text processing: strips the header lines and line breaks of a DNA sample with a regular
// expression and builds the variant patterns, 27 times per physics step; a mean batch of 50 ms
// scores 0.
class CPUTest : public PerformanceTest {
public:
    static constexpr float point = 0.27f;
    static constexpr double MaxLeadTime = 50.0;
    float count = 100.f;
    // Batch times in milliseconds; the wall clock unless a test replaces it.
    std::function<double()> ClockMilliseconds;

    void Init() override;
    void FixedUpdate() override;
    void EndTesting() override;

    double MeanLeadTime() const { return absLeadTime_; }
    // The benchmark's input: a FASTA text built into the game (never standard input, which
    // blocks when a terminal or an open pipe is attached).
    static const std::string& SampleText();
    // The nine variant patterns, in the benchmark's order.
    static std::vector<std::string> VariantsCopy();

private:
    void RunBatch();

    double t_ = 0, absLeadTime_ = 0, minLeadTime_ = 10000, maxLeadTime_ = 0;
    bool isInit_ = false;
    float timer_ = 0.f;
    std::vector<double> results_;
};

}  // namespace Game::GlobalComponent
