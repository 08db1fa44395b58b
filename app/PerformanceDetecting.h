#pragma once
// The first-run performance test: checks the memory, runs the test groups in order, turns their
// mean score into a quality level and returns to the menu. A device that scores too low gets a
// panel: play anyway, or take another scene.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <map>
#include <string>
#include <vector>

class LoadSceneController;
namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace Game::GlobalComponent {

class PerformanceTest;

class PerformanceDetecting : public engine::Behaviour {
public:
    struct TestGroup {
        std::string Name;
        std::vector<engine::Weak<PerformanceTest>> PerformanceTests;
    };

    float ResultToUltraQuality = 95.f;
    float ResultToHighQuality = 70.f;
    float ResultToMidQuality = 50.f;
    float ResultToLowQuality = 20.f;
    float MinRam = 600.f;

    std::vector<TestGroup> TestGroups;
    engine::Weak<engine::GameObject> ResultPanel;
    engine::Weak<LoadSceneController> MainMenuLoader;
    engine::Weak<LoadSceneController> BonusGameLoader;
    engine::Weak<engine::Slider> ProgressBar;
    engine::Weak<engine::Text> ProgressText;
    engine::Weak<engine::Text> Test;

    // The system memory in megabytes; tests replace it.
    static float SystemMemoryMB();
    static inline float (*MemoryProbe)() = nullptr;

    void Start() override;
    void FixedUpdate() override;

    void PlayAnyway();
    void PlayBonusGame();
    bool MinimumRequirements() const;

    // The mean of the counted scores (not a number while none is counted).
    float CalcResult() const;
    bool Concluded() const { return testEnd_; }
    float ConcludedScore() const { return concludedScore_; }

private:
    void StartTestGrop();
    void EndTest(float score, PerformanceTest* test);
    void Conclude(float score);
    void ShowProgress();

    float detectingTime_ = 0.f;
    float detectingMax_ = 0.f;
    size_t index_ = 0;
    std::map<PerformanceTest*, float> testResults_;
    bool testEnd_ = false;
    bool startTesting_ = false;
    float concludedScore_ = 0.f;
};

}  // namespace Game::GlobalComponent
