// The game scene headless under the scripted player: how many seconds of game run per second of
// CPU time (every thread's, the navigation baker's included), in play after the scene has loaded
// and its navigation mesh round the viewer is baked (goal: at least 50). Ends with the line
// "<N> game seconds per CPU second".
#include "content/Autoplay.h"
#include "content/Registration.h"
#include "content/Scenes.h"
#include "engine/app/RunOptions.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

constexpr double kFrameStep = 1.0 / 60;
constexpr int kFramesPerIteration = 60;  // one game second

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double g_gameSeconds = 0;
double g_cpuSeconds = 0;

void Frames(const engine::RunOptions& options, int n) {
    for (int i = 0; i < n; ++i) {
        content::AutoplayFrame(options);
        engine::World::Get().Frame(kFrameStep);
    }
}

void BM_GameHeadlessAutoplay(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "herocity-bench-game";
    std::filesystem::remove_all(data);
    engine::Files::SetPersistentDataPath(data.string());
    engine::World::Reset();
    content::RegisterAll();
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
    g_gameSeconds += game;
    g_cpuSeconds += cpu;
    state.counters["game_s_per_cpu_s"] = cpu > 0 ? game / cpu : 0;
    state.counters["goal"] = 50;

    engine::World::Reset();
    engine::Prefs::Close();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_GameHeadlessAutoplay)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_cpuSeconds > 0) std::printf("%.1f game seconds per CPU second\n", g_gameSeconds / g_cpuSeconds);
    return 0;
}
