// The demonstration scene with 5,000 more boxes in view, drawn in a 1280x720 window: static boxes
// (merged per material) and moving ones (instanced). Prints frames per second and draw calls.
#include "content/RenderDemoScene.h"
#include "engine/app/RunOptions.h"
#include "engine/render/DesktopPlatform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {

constexpr int kBoxes = 5000;

// The five materials are created once and shared in turn, 1,000 boxes each. A material per box
// would leave nothing to merge.
void AddBoxes(bool isStatic) {
    const Color colors[] = {{0.8f, 0.2f, 0.2f}, {0.2f, 0.4f, 0.8f}, {0.9f, 0.8f, 0.2f}, {0.3f, 0.7f, 0.3f},
                            {0.7f, 0.7f, 0.7f}};
    std::shared_ptr<Material> mats[5];
    for (int i = 0; i < 5; ++i) mats[i] = Material::Create(colors[i]);
    // 100 x 50 boxes on the ground ahead of the camera.
    for (int i = 0; i < kBoxes; ++i) {
        GameObject* go = CreatePrimitive(PrimitiveType::Box, "BenchBox", nullptr, mats[i % 5]);
        // For i = 250 this gives column 50 and row 2: x = 0, y = 0.5 + 5 * 0.3 = 2 and z = 11.2.
        go->transform().SetPosition({-60.f + (i % 100) * 1.2f, 0.5f + (i % 7) * 0.3f, 8.f + (i / 100) * 1.6f});
        go->transform().SetLocalScale({0.8f, 1.f + (i % 3) * 0.5f, 0.8f});
        go->GetComponent<MeshRenderer>()->SetStatic(isStatic);
    }
}

void BM_RenderDemoWith5000Boxes(benchmark::State& state) {
    const bool isStatic = state.range(0) != 0;
    // Checked before a platform is made, so a machine without a display reports a skipped run.
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run -a");
        return;
    }
    RunOptions options;
    options.width = 1280;
    options.height = 720;
    // With vertical sync on, the display's refresh rate would cap the result.
    Screen::SetVSync(false);
    auto platform = MakeDesktopPlatform(options);
    if (!platform->Init(options)) {
        state.SkipWithError("no window");
        return;
    }
    World::Reset();
    content::RegisterRenderDemoScene();
    SceneManager::LoadScene(content::kRenderDemoScene);
    World::Get().Frame(1.0 / 60);
    AddBoxes(isStatic);
    for (int i = 0; i < 5; ++i) {  // warm up: merging, uploads
        platform->PumpEvents();
        World::Get().Frame(1.0 / 60);
        platform->Present();
    }
    // A separate clock for the printed line, started after the warm-up frames.
    auto start = std::chrono::steady_clock::now();
    int64_t frames = 0;
    for (auto _ : state) {
        platform->PumpEvents();
        World::Get().Frame(1.0 / 60);
        platform->Present();
        ++frames;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // These figures describe the last frame drawn, not an average over the run, and are read
    // before the world is reset.
    const RenderStats& stats = RenderSystem::Get().LastFrame();
    // kIsRate makes the library divide the frame count by the elapsed time.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = stats.drawCalls;
    std::printf("%s boxes: %.1f frames per second, %d draw calls, %lld triangles per frame\n",
                isStatic ? "static" : "moving", frames / seconds, stats.drawCalls,
                static_cast<long long>(stats.triangles));
    // The scene goes first, while the platform that draws it is still up.
    World::Reset();
    platform->Shutdown();
}

}  // namespace

// Runs the static case, then the moving one. Real time is used because waiting for the graphics
// card or the window takes little processor time.
BENCHMARK(BM_RenderDemoWith5000Boxes)->ArgName("static")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->MinTime(3);

BENCHMARK_MAIN();
