/*
 * Drives the device test from start to verdict. Start checks the memory and sets up the progress
 * bar, then StartTestGrop starts the tests of one group together. Each test reports to EndTest,
 * which records the score and moves on when the group is done or the mean is already too low.
 * Conclude sets the quality level and either loads the menu or shows the result panel. FixedUpdate
 * only animates the estimated progress and does not decide when testing ends.
 */
#include "app/PerformanceDetecting.h"

#include "app/LoadSceneController.h"
#include "app/PerformanceDetectingManager.h"
#include "app/PerformanceTest.h"
#include "app/QualityManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game::GlobalComponent {

float PerformanceDetecting::SystemMemoryMB() {
    if (MemoryProbe) return MemoryProbe();
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0.f;
    // totalram counts blocks of mem_unit bytes: 1048576 blocks of 4096 bytes are 4096 MB. The
    // product is formed in double, so it cannot overflow an integer.
    return static_cast<float>(static_cast<double>(info.totalram) * info.mem_unit / (1024.0 * 1024.0));
}

// True means the device falls short: 512 MB against a MinRam of 600 gives true.
bool PerformanceDetecting::MinimumRequirements() const {
    return SystemMemoryMB() < MinRam;
}

float PerformanceDetecting::CalcResult() const {
    // Comparisons with not-a-number are false, so a missing score never counts as a low one and
    // the first group can start.
    if (testResults_.empty()) return std::numeric_limits<float>::quiet_NaN();
    float sum = 0.f;
    for (const auto& [test, score] : testResults_) sum += score;
    return sum / static_cast<float>(testResults_.size());
}

void PerformanceDetecting::Start() {
    startTesting_ = true;
    const float memory = SystemMemoryMB();
    if (engine::Text* text = Test.Get()) text->text = std::to_string(static_cast<int>(memory)) + " MB";
    detectingTime_ = 0.f;
    // Tests in a group run side by side, so a group lasts as long as its longest test, and the
    // groups add up: 5 s and 3 s together, then 4 s, make 9 s.
    for (const TestGroup& group : TestGroups) {
        float longest = 0.f;
        for (const auto& w : group.PerformanceTests)
            if (PerformanceTest* t = w.Get()) longest = std::max(longest, t->DetectingTime);
        detectingTime_ += longest;
    }
    detectingMax_ = detectingTime_;
    if (engine::Slider* bar = ProgressBar.Get()) bar->SetMaxValue(std::max(detectingMax_, 0.001f));
    if (MinRam > memory) {
        // A score of 0 passes none of the default thresholds, so the panel appears without a test
        // being run.
        Conclude(0.f);
        return;
    }
    index_ = 0;
    StartTestGrop();
}

void PerformanceDetecting::StartTestGrop() {
    if (testEnd_) return;
    const float mean = CalcResult();
    if (index_ >= TestGroups.size() || mean < ResultToMidQuality) {
        Conclude(mean);
        return;
    }
    // Init may end a test at once; work on a copy of the group's list.
    const auto tests = TestGroups[index_].PerformanceTests;
    for (const auto& w : tests)
        if (PerformanceTest* t = w.Get()) {
            // The listener must be in place before Init, since a test that ends inside Init
            // reports at once.
            t->EndTestingEvent.push_back([this](float s, PerformanceTest* x) { EndTest(s, x); });
            t->Init();
        }
}

void PerformanceDetecting::EndTest(float score, PerformanceTest* test) {
    if (testEnd_ || !test) return;
    // Keyed by test, so a repeated report replaces the score instead of adding a second one to the
    // mean.
    if (!test->IsNotReturnResults) testResults_[test] = score;
    const auto& tests = TestGroups[index_].PerformanceTests;
    const bool allEnded = std::all_of(tests.begin(), tests.end(), [](const auto& w) {
        const PerformanceTest* t = w.Get();
        return !t || t->IsEnd;
    });
    // A low mean stops the group early: 40 and 50 average 45, below the default 50, and
    // StartTestGrop then concludes with that mean. Tests that have been destroyed count as ended.
    if (allEnded || CalcResult() < ResultToMidQuality) {
        ++index_;
        StartTestGrop();
    }
}

void PerformanceDetecting::Conclude(float score) {
    testEnd_ = true;
    // Using up the remaining time makes the next ShowProgress jump to 100% and hide the bar.
    detectingTime_ = 0.f;
    concludedScore_ = score;
    using Quality::QualityManager;
    // The thresholds are exclusive: with the defaults 72 gives level 8, but exactly 70 gives 7.
    // Level 0 stands for too low, and also for not-a-number, which fails each comparison.
    int level = 0;
    if (score > ResultToUltraQuality)
        level = 9;
    else if (score > ResultToHighQuality)
        level = 8;
    else if (score > ResultToMidQuality)
        level = 7;
    else if (score > ResultToLowQuality)
        level = 6;
    if (level > 0) {
        QualityManager::ChangeQuality(level, false);
        PerformanceDetectingManager::SetPerformanceDetected(true);
        if (engine::GameObject* panel = ResultPanel.Get()) panel->SetActive(false);
        if (LoadSceneController* loader = MainMenuLoader.Get()) loader->Load();
        return;
    }
    QualityManager::ChangeQuality(6, false);
    if (engine::GameObject* panel = ResultPanel.Get()) panel->SetActive(true);
}

void PerformanceDetecting::FixedUpdate() {
    if (startTesting_) ShowProgress();
}

void PerformanceDetecting::ShowProgress() {
    engine::Slider* bar = ProgressBar.Get();
    engine::Text* text = ProgressText.Get();
    detectingTime_ -= static_cast<float>(engine::Time::FixedDeltaTime());
    if (detectingTime_ <= 0.f) {
        if (text) text->text = "100%";
        if (bar) {
            bar->SetValue(bar->MaxValue());
            bar->gameObject().SetActive(false);
        }
        return;
    }
    // With 8 s in total and 2 s left the fraction is 0.75, shown as 75%.
    const float fraction = 1.f - detectingTime_ / detectingMax_;
    if (bar) bar->SetValue(detectingMax_ * fraction);
    if (text) text->text = std::to_string(static_cast<int>(fraction * 100.f)) + "%";
}

void PerformanceDetecting::PlayAnyway() {
    if (engine::GameObject* panel = ResultPanel.Get()) panel->SetActive(false);
    PerformanceDetectingManager::SetPerformanceDetected(true);
    if (LoadSceneController* loader = MainMenuLoader.Get()) loader->Load();
}

void PerformanceDetecting::PlayBonusGame() {
    // Unlike PlayAnyway, this does not store the detected flag, so a first run stays unfinished.
    if (engine::GameObject* panel = ResultPanel.Get()) panel->SetActive(false);
    if (LoadSceneController* loader = BonusGameLoader.Get()) loader->Load();
}

}  // namespace Game::GlobalComponent
