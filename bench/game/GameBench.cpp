// The game scene headless under the scripted player: how many seconds of game run per second of
// CPU time (every thread's, the navigation baker's included), in play after the scene has loaded
// and its navigation mesh round the viewer is baked (goal: at least 50), and the process's peak
// resident memory while the scene loads and plays (goal: under 256 MB).
//
// Two variants: the stored settings as a fresh profile has them, and full traffic (the highest
// quality level with its far clip plane and the largest car and pedestrian caps). The program ends
// with the full-traffic figure as the line "<N> game seconds per CPU second".
#include "app/QualityManager.h"
#include "content/Autoplay.h"
#include "content/Registration.h"
#include "content/Scenes.h"
#include "engine/app/RunOptions.h"
#include "engine/core/Files.h"
#include "engine/core/LargePages.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

constexpr double kFrameStep = 1.0 / 60;
constexpr int kFramesPerIteration = 60;  // one game second
constexpr double kPeakGoalMb = 256;

enum Traffic : int { kStoredSettings = 0, kFullTraffic = 1 };

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The kernel's high-water mark of resident memory, in MB (0 when unreadable).
double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Starts the high-water mark again from the present resident size, so each variant measures its
// own scene; where the kernel refuses, the mark keeps the process's peak so far (an upper bound).
void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Figures {
    double game = 0, cpu = 0, peakMb = 0;
};
Figures g_figures[2];

void Frames(const engine::RunOptions& options, int n) {
    for (int i = 0; i < n; ++i) {
        content::AutoplayFrame(options);
        engine::World::Get().Frame(kFrameStep);
    }
}

void ApplyFullTraffic() {
    using Game::GlobalComponent::Quality::QualityManager;
    QualityManager::SetQuality(QualityManager::UltraQualityLevelIndex, QualityManager::UltraQualityClipPlane, false);
    QualityManager::SetCountVehicles(QualityManager::MaxCountVehicles);
    QualityManager::SetCountPedestrians(QualityManager::MaxCountPedestrians);
}

void BM_GameHeadlessAutoplay(benchmark::State& state) {
    const int traffic = static_cast<int>(state.range(0));
    // One folder per process: two benches at once must not share a profile.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("herocity-bench-game-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    engine::Files::SetPersistentDataPath(data.string());
    engine::World::Reset();
    ResetPeakResident();
    // As a headless run of the game plans its frames.
    engine::RenderSystem::SetHeadlessPlanInterval(engine::RenderSystem::kHeadlessPlanInterval);
    content::RegisterAll();
    if (traffic == kFullTraffic) ApplyFullTraffic();
    engine::Random::Seed(1);
    engine::RunOptions options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 1;
    engine::SceneManager::LoadScene(content::kGameScene);
    // Past the first frames' set-up and the first bake of the navigation mesh round the viewer.
    Frames(options, 180);

    // Only seconds spent in the game scene count: the route's menu legs leave it now and then.
    double game = 0, cpu = 0;
    for (auto _ : state) {
        const bool inGameBefore = engine::SceneManager::ActiveScene().Name() == content::kGameScene;
        const double start = CpuSeconds();
        Frames(options, kFramesPerIteration);
        const double spent = CpuSeconds() - start;
        if (inGameBefore && engine::SceneManager::ActiveScene().Name() == content::kGameScene) {
            game += kFramesPerIteration * kFrameStep;
            cpu += spent;
        }
    }
    Figures& f = g_figures[traffic];
    f.game += game;
    f.cpu += cpu;
    f.peakMb = std::max(f.peakMb, PeakResidentMb());
    state.counters["game_s_per_cpu_s"] = cpu > 0 ? game / cpu : 0;
    state.counters["goal"] = 50;
    state.counters["peak_rss_MB"] = f.peakMb;

    engine::World::Reset();
    engine::Prefs::Close();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_GameHeadlessAutoplay)
    ->ArgName("full_traffic")
    ->Arg(kStoredSettings)
    ->Arg(kFullTraffic)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
    // As the game starts.
    engine::LargePages::Enable();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Figures& stored = g_figures[kStoredSettings];
    const Figures& full = g_figures[kFullTraffic];
    if (stored.cpu > 0)
        std::printf("stored settings: %.1f game seconds per CPU second, peak memory %.0f MB\n",
                    stored.game / stored.cpu, stored.peakMb);
    if (full.cpu > 0) {
        std::printf("full traffic: peak memory %.0f MB (goal: under %.0f)\n", full.peakMb, kPeakGoalMb);
        std::printf("%.1f game seconds per CPU second\n", full.game / full.cpu);
    }
    return 0;
}
