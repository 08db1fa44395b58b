// The first-run performance test: scores to levels, the weak-device panel, the memory floor, tests
// that are not counted, and the frame-rate and text benchmarks' scores.
#include "app/LoadSceneController.h"
#include "app/PerformanceDetecting.h"
#include "app/PerformanceDetectingManager.h"
#include "app/PerformanceTest.h"
#include "app/QualityManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <regex>

using engine::GameObject;
using engine::World;
using namespace Game::GlobalComponent;
using Quality::QualityManager;

namespace {

// Ends as soon as it starts, with a fixed score.
class FixedScore : public PerformanceTest {
public:
    float score = 0.f;
    void Init() override { EndTesting(); }
    void EndTesting() override { CallEndTestingEvent(score, this); }
};

class PerformanceTestTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        PerformanceDetecting::MemoryProbe = [] { return 4096.f; };
        engine::SceneManager::Register("PerfTestMenu", [](engine::Scene&) { GameObject::Create("MenuMark"); });
    }
    void TearDown() override {
        PerformanceDetecting::MemoryProbe = nullptr;
        World::Reset();
        PrefsFixture::TearDown();
    }
    // A detector with one group per list of scores; negative scores are uncounted tests.
    PerformanceDetecting* Make(std::vector<std::vector<float>> groups) {
        GameObject* go = GameObject::Create("Detecting");
        go->SetActive(false);
        auto* detecting = go->AddComponent<PerformanceDetecting>();
        panel = GameObject::Create("ResultPanel");
        panel->SetActive(false);
        detecting->ResultPanel = panel;
        auto* loader = go->AddComponent<LoadSceneController>();
        loader->SceneToLoad = Constants::Scenes::Menu;
        loader->BlockMilliseconds = 0;
        loader->Delay = 1000.f;  // the way back to the menu is not part of these checks
        detecting->MainMenuLoader = loader;
        for (const auto& scores : groups) {
            PerformanceDetecting::TestGroup group;
            for (float s : scores) {
                auto* t = GameObject::Create("Test", &go->transform())->AddComponent<FixedScore>();
                t->score = std::abs(s);
                t->IsNotReturnResults = s < 0;
                group.PerformanceTests.emplace_back(t);
            }
            detecting->TestGroups.push_back(group);
        }
        go->SetActive(true);
        World::Get().Frame(0.02);  // starts
        return detecting;
    }
    GameObject* panel = nullptr;
};

TEST_F(PerformanceTestTest, MeanScoresPickTheLevelAndOnlyAPassStoresTheFlag) {
    const struct {
        std::vector<std::vector<float>> groups;
        int level, clip;
        bool passed;
    } table[] = {
        {{{96}}, 9, 650, true},       {{{71}}, 8, 450, true},           {{{51}}, 7, 250, true},
        {{{21}}, 6, 200, true},       {{{20}}, 6, 200, false},          {{{90, 100}, {80}}, 8, 450, true},
        {{{-100}}, 6, 200, false},    // nothing counted: not a number, the panel
        {{{40}, {100}}, 6, 200, true},  // a weak first group ends the test with its mean
    };
    for (const auto& c : table) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " passed " << c.passed);
        World::Reset();
        PerformanceDetectingManager::SetPerformanceDetected(false);
        PerformanceDetecting* d = Make(c.groups);
        EXPECT_TRUE(d->Concluded());
        EXPECT_EQ(QualityManager::QualityLevel(), c.level);
        EXPECT_EQ(QualityManager::FarClipPlane(), c.clip);
        EXPECT_EQ(PerformanceDetectingManager::PerformanceDetected(), c.passed);
        EXPECT_EQ(panel->ActiveSelf(), !c.passed);
    }
}

TEST_F(PerformanceTestTest, TooLittleMemoryRunsNoTestAndPlayingAnywayStoresTheFlag) {
    PerformanceDetecting::MemoryProbe = [] { return 512.f; };
    PerformanceDetecting* d = Make({{100}});
    EXPECT_TRUE(d->Concluded());
    EXPECT_EQ(d->ConcludedScore(), 0.f);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(PerformanceDetectingManager::PerformanceDetected());
    EXPECT_EQ(QualityManager::QualityLevel(), 6);
    d->PlayAnyway();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(PerformanceDetectingManager::PerformanceDetected());
}

TEST_F(PerformanceTestTest, FrameRateAndTextBenchmarksScoreAsSpecified) {
    GameObject* go = GameObject::Create("Tests");
    auto* fps = go->AddComponent<FpsTest>();
    fps->DetectingTime = 5.f;
    float fpsScore = -1;
    fps->EndTestingEvent.push_back([&](float s, PerformanceTest*) { fpsScore = s; });
    fps->Init();
    // 232 frames counted in 5 s (the frame that ends the time is not counted): 46.4 of 58 is 80.
    for (int i = 0; i < 233 && fpsScore < 0; ++i) World::Get().Frame(5.0 / 232);
    EXPECT_NEAR(fpsScore, 80.f, 0.5f);

    auto* cpu = go->AddComponent<CPUTest>();
    cpu->DetectingTime = 0.02f;
    double clock = 0;
    cpu->ClockMilliseconds = [&] { return clock += 12.5; };  // every batch takes 12.5 ms
    float cpuScore = -1;
    cpu->EndTestingEvent.push_back([&](float s, PerformanceTest*) { cpuScore = s; });
    cpu->Init();
    World::Get().Frame(0.05);
    EXPECT_NEAR(cpuScore, 75.f, 0.01f);

    // The sample is a FASTA text; the pass strips its headers and line breaks.
    const std::string stripped = std::regex_replace(CPUTest::SampleText(), std::regex(">.*\n|\n"), "");
    EXPECT_EQ(stripped.find_first_not_of("acgt"), std::string::npos);
    EXPECT_EQ(stripped.size(), 4u * 8u * 60u);
    EXPECT_EQ(CPUTest::VariantsCopy().size(), 9u);
}

}  // namespace
