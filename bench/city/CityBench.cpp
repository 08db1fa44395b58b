// The city: generation time, draw calls at street level (goal: at most 150), and physics ray
// casts per second against the whole city.
#include "content/Registration.h"
#include "content/city/CityBuilder.h"
#include "content/city/CityGenerator.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace {

using namespace content::city;

void BM_GenerateCity(benchmark::State& state) {
    uint64_t seed = kDefaultCitySeed;
    // The seed moves on with each iteration, so the time is an average over different cities
    // rather than one layout's.
    for (auto _ : state) benchmark::DoNotOptimize(GenerateCity(seed++));
}
BENCHMARK(BM_GenerateCity)->Unit(benchmark::kMillisecond);

void BM_BuildCityScene(benchmark::State& state) {
    for (auto _ : state) {
        // Resetting inside the loop keeps cities from piling up, and its cost is part of the
        // measured time, as is the one frame after the build.
        engine::World::Reset();
        benchmark::DoNotOptimize(BuildCity(engine::SceneManager::ActiveScene(), kDefaultCitySeed));
        engine::World::Get().Frame(0.02);
    }
    engine::World::Reset();
}
BENCHMARK(BM_BuildCityScene)->Unit(benchmark::kMillisecond)->Iterations(3);

// Headless frames plan the same draw calls a window would make.
void BM_StreetLevelDrawCalls(benchmark::State& state) {
    engine::World::Reset();
    content::RegisterAll();
    engine::SceneManager::LoadScene(kCityStreetViewScene);
    // Three untimed frames keep the scene's first-frame work out of the measurement.
    for (int i = 0; i < 3; ++i) engine::World::Get().Frame(0.02);
    int drawCalls = 0;
    for (auto _ : state) {
        engine::World::Get().Frame(0.02);
        // Overwritten each time, so the counter reports the last frame's draw calls, not a sum or
        // an average.
        drawCalls = engine::RenderSystem::Get().LastFrame().drawCalls;
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["goal"] = 150;
    std::printf("street level: %d draw calls (goal at most 150)\n", drawCalls);
    engine::World::Reset();
}
BENCHMARK(BM_StreetLevelDrawCalls)->Unit(benchmark::kMillisecond);

// Rays in every direction from street level and from above, against every collider of the city.
void BM_RaycastCity(benchmark::State& state) {
    engine::World::Reset();
    BuildCity(engine::SceneManager::ActiveScene(), kDefaultCitySeed);
    engine::World::Get().Frame(0.02);
    // The fixed seed gives each run the same rays, and making them before the loop keeps the
    // random numbers out of the timing.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-480.f, 480.f), dir(-1.f, 1.f), height(1.f, 120.f);
    std::vector<engine::Ray> rays(4096);
    for (auto& r : rays) {
        r.origin = {pos(rng), height(rng), pos(rng)};
        // The -0.3 shifts the vertical part to -1.3..0.7 before normalizing, so more rays point
        // down at the city than up.
        r.direction = glm::normalize(engine::Vec3{dir(rng), dir(rng) - 0.3f, dir(rng)});
    }
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        // The index wraps, so iteration 4096 casts the first ray again.
        hits += engine::Physics::Raycast(rays[i++ % rays.size()], &hit, 500.f);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    // The share of casts that hit something, which shows whether the rays really meet the city.
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    engine::World::Reset();
}
BENCHMARK(BM_RaycastCity);

}  // namespace

BENCHMARK_MAIN();
