// Navigation over the generated city: path queries per second between random sidewalk points
// across the whole city, the time to bake one tile (goal: under 50 ms), and the tiles of a game
// run's start baked with and without the bake's shortcuts.
#include "content/city/CityBuilder.h"
#include "content/city/CityGenerator.h"
#include "content/city/CityLayout.h"
#include "content/city/CityMap.h"
#include "content/nav/NavPlacement.h"
#include "engine/nav/DetourNavMesh.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTileBaker.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>

namespace {

using namespace content::city;
using engine::Vec3;

// The city with its colliders and water in a mesh of the given settings.
engine::DetourNavMesh& CityMesh(const engine::NavBakeSettings& settings, engine::GameObject*& city) {
    // Clears the world, so objects from an earlier call must not be used after this one.
    engine::World::Reset();
    city = BuildCity(engine::SceneManager::ActiveScene(), kDefaultCitySeed);
    engine::World::Get().Frame(0.02);
    auto mesh = std::make_unique<engine::DetourNavMesh>(settings);
    // The reference is taken before the move leaves the local pointer empty, and it lasts only as
    // long as the installed mesh.
    engine::DetourNavMesh& ref = *mesh;
    engine::NavMesh::Install(std::move(mesh));
    content::nav::AddCity(ref, *city);
    return ref;
}

// The city needs at least one sidewalk slab, because the pick runs from 0 to walks.size() - 1. The
// seed fixes the points.
std::vector<Vec3> SidewalkPoints(const CityLayout& city, size_t n, uint32_t seed) {
    std::vector<Vec3> out;
    std::mt19937 rng(seed);
    std::vector<const Slab*> walks;
    for (const Slab& s : city.slabs)
        if (s.surface == Surface::Sidewalk) walks.push_back(&s);
    std::uniform_int_distribution<size_t> pick(0, walks.size() - 1);
    std::uniform_real_distribution<float> t(0.1f, 0.9f);
    while (out.size() < n) {
        const Slab& s = *walks[pick(rng)];
        // One factor serves both axes, so points lie on the slab's diagonal, between 10% and 90%
        // of its length: for corners (0, 0) and (10, 4), 0.5 gives (5, 2).
        const engine::Vec2 p = glm::mix(s.area.a, s.area.b, t(rng));
        // The area is flat, so its y is the world's z, and the height is the slab's top.
        out.push_back({p.x, s.top, p.y});
    }
    return out;
}

// The whole city baked once for every run of the query benchmark.
struct WholeCity {
    // Not owned: it points at the installed mesh and must not be used once CityMesh has installed
    // another.
    engine::DetourNavMesh* mesh = nullptr;
    std::vector<Vec3> points;
    double bakeSeconds = 0;
};

WholeCity& Whole() {
    // The benchmark library may call a benchmark function several times to settle its iteration
    // count; the static local makes the long bake happen on the first call only.
    static WholeCity w = [] {
        WholeCity out;
        engine::NavBakeSettings settings;
        settings.maxTileLayers = 16384;
        engine::GameObject* city = nullptr;
        out.mesh = &CityMesh(settings, city);
        const auto bakeStart = std::chrono::steady_clock::now();
        // The corners of a square lie about 1.414 half sizes from its centre, so a radius of 1.5
        // reaches them.
        out.mesh->UpdateAround({0.f, 0.f, 0.f}, kCityHalfSize * 1.5f);
        out.mesh->BakeNow();
        out.bakeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - bakeStart).count();
        out.points = SidewalkPoints(city->GetComponent<CityMap>()->Layout(), 512, 11);
        return out;
    }();
    return w;
}

void BM_PathQueriesAcrossTheCity(benchmark::State& state) {
    WholeCity& w = Whole();
    engine::NavPath path;
    size_t i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const Vec3& a = w.points[i % w.points.size()];
        // Spreads the pairs over the city: i = 0 pairs points 0 and 3, i = 100 pairs 100 and 191.
        // The two indices differ by 6i + 3, which is odd, so with 512 points a path never starts
        // and ends at the same index.
        const Vec3& b = w.points[(i * 7 + 3) % w.points.size()];
        // A path that only gets part of the way is not counted as found.
        found += w.mesh->CalculatePath(a, b, engine::NavArea::AllAreas, path) &&
                 path.status == engine::NavPathStatus::Complete;
        ++i;
    }
    const auto stats = w.mesh->Stats();
    state.counters["paths_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::printf("whole city: %d tiles, %d polys, baked in %.2f s; %lld of %lld queries found a complete path\n",
                stats.tiles, stats.polys, w.bakeSeconds, static_cast<long long>(found),
                static_cast<long long>(state.iterations()));
}
// Registered first because the benchmarks below call CityMesh, which replaces the mesh that
// Whole() points to.
BENCHMARK(BM_PathQueriesAcrossTheCity)->Unit(benchmark::kMicrosecond);

// One tile of the densest part of the city (buildings, sidewalks, a crossing), game settings.
void BM_BakeOneTile(benchmark::State& state) {
    engine::GameObject* city = nullptr;
    engine::DetourNavMesh& mesh = CityMesh({}, city);
    // Argument 0 or 1 chooses between two fixed spots in the city.
    const Vec3 where{state.range(0) == 0 ? Vec3{12.f, 0.f, 160.f} : Vec3{-250.f, 0.f, -250.f}};
    int layers = 0;
    // A clock of its own gives the printed line its milliseconds; building the city stays outside
    // it.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) layers = mesh.BakeTileForMeasure(where);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["layers"] = layers;
    state.counters["goal_ms"] = 50;
    std::printf("one tile (%.1f m) at (%.0f, %.0f): %.2f ms, %d layers (goal under 50 ms)\n", mesh.TileSize(), where.x,
                where.z, ms, layers);
}
BENCHMARK(BM_BakeOneTile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The tiles a scripted game run bakes round its start (blocks, streets, the river's bank), each
// once as a run meets them, by the plain bake (0) and with its shortcuts (1).
void BM_BakeTilesOfPlay(benchmark::State& state) {
    engine::GameObject* city = nullptr;
    // Called for the city alone: the tiles below are gathered from a separate geometry set, not
    // from the installed mesh.
    CityMesh({}, city);
    engine::nav::GeometrySet geometry;
    // The city must have children named "Colliders" and "WaterTriggers", since both lookups are
    // used unchecked.
    geometry.Set(1, engine::nav::CollectStaticGeometry(city->transform().Find("Colliders")->gameObject(), ~0u));
    geometry.Set(2, engine::nav::CollectAreaVolumes(city->transform().Find("WaterTriggers")->gameObject(),
                                                    engine::NavArea::Water));
    engine::NavBakeSettings settings;
    settings.bakeShortcuts = state.range(0) != 0;
    std::vector<engine::nav::TileInput> inputs;
    // 13 rows of 9 make 117 tiles, gathered before the loop so that only baking is timed.
    for (int ty = 0; ty <= 12; ++ty)
        for (int tx = 8; tx <= 16; ++tx) inputs.push_back(engine::nav::GatherTile(geometry, settings, tx, ty));
    int64_t reused = 0, skipped = 0;
    for (auto _ : state) {
        // A new baker for each pass starts with nothing to reuse, so passes cost alike and its
        // counts cover one pass, not the sum.
        engine::nav::TileBaker baker(settings);
        for (const auto& in : inputs) {
            engine::nav::TileLayers layers;
            baker.Bake(in, layers);
            engine::nav::FreeLayers(layers);
        }
        reused = baker.GetCounts().reused;
        skipped = baker.GetCounts().skippedFaces;
    }
    state.counters["tiles"] = static_cast<double>(inputs.size());
    state.counters["reused"] = static_cast<double>(reused);
    state.counters["skipped_faces"] = static_cast<double>(skipped);
    // The inverted rate is time per tile: 10 passes over 117 tiles in 2.34 s are 500 tiles per
    // second, so 0.002 s each.
    state.counters["ms_per_tile"] = benchmark::Counter(static_cast<double>(state.iterations() * inputs.size()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BakeTilesOfPlay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
