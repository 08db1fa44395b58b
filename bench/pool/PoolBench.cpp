// Taking and returning a pooled character against copying its template and destroying the copy.
// The character is ten objects with five components each; pooling should stay at least ten
// times faster.
#include "core/IInitable.h"
#include "core/PoolManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

namespace {

struct Part1 : engine::Behaviour {
    float value = 1.f;
};
struct Part2 : engine::Behaviour {
    int count = 0;
    void OnEnable() override { ++count; }
};
struct Part3 : engine::Behaviour {
    engine::Vec3 offset{0.f};
};
struct Part4 : engine::Behaviour {
    bool flag = false;
    void OnDisable() override { flag = !flag; }
};
struct Setup : engine::Behaviour, IInitable {
    int uses = 0;
    void Init() override { ++uses; }
    void DeInit() override {}
};

// Builds the root and nine bones in three chains of three. After bones 3, 6 and 9 the parent goes
// back to the root, so bone 4 hangs from the root and bone 5 from bone 4.
void BuildCharacter(engine::GameObject& root) {
    auto addParts = [](engine::GameObject& go) {
        go.AddComponent<Part1>();
        go.AddComponent<Part2>();
        go.AddComponent<Part3>();
        go.AddComponent<Part4>();
        go.AddComponent<Setup>();
    };
    addParts(root);
    engine::Transform* parent = &root.transform();
    for (int i = 1; i < 10; ++i) {
        engine::GameObject* child = engine::GameObject::Create("Bone" + std::to_string(i), parent);
        addParts(*child);
        parent = (i % 3 == 0) ? &root.transform() : &child->transform();
    }
}

// Sets up an empty engine world with the template and a pool manager for one benchmark run, and
// empties it again at the end. The manager is created after the reset so that it belongs to the
// new world.
struct World {
    World() {
        engine::Log::SetQuiet(true);
        engine::World::Reset();
        engine::Templates::Register("BenchCharacter", BuildCharacter);
        manager = engine::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        engine::World::Get().Frame(0);
    }
    ~World() { engine::World::Reset(); }
    PoolManager* manager;
};

// The game runs frames between uses; one now and then lets new behaviours start, as they would.
void FrameNowAndThen(benchmark::State& state, int64_t& n) {
    // The caller owns n, so the count carries over between iterations: frames run at 1024, 2048
    // and so on, with the timer paused around them.
    if (++n % 1024 != 0) return;
    state.PauseTiming();
    engine::World::Get().Frame(0);
    state.ResumeTiming();
}

void BM_PoolTakeReturn(benchmark::State& state) {
    World w;
    engine::GameObject* prefab = engine::Templates::Get("BenchCharacter");
    w.manager->InitPoolingPrefab(prefab, 2);
    // Both vacant copies have been used once (and started) before timing begins.
    engine::GameObject* a = w.manager->GetFromPool(prefab);
    // Both are taken before either goes back, so the warm-up holds two at once and cannot be
    // handed the same copy twice.
    engine::GameObject* b = w.manager->GetFromPool(prefab);
    engine::World::Get().Frame(0);
    w.manager->ReturnToPool(a);
    w.manager->ReturnToPool(b);
    int64_t n = 0;
    for (auto _ : state) {
        engine::GameObject* go = w.manager->GetFromPool(prefab, engine::Vec3(1.f, 0.f, 2.f));
        benchmark::DoNotOptimize(go);
        // Returned in the same iteration, so the loop has only one character out at a time.
        w.manager->ReturnToPool(go);
        FrameNowAndThen(state, n);
    }
}
BENCHMARK(BM_PoolTakeReturn);

void BM_CopyAndDestroy(benchmark::State& state) {
    World w;
    engine::GameObject* prefab = engine::Templates::Get("BenchCharacter");
    int64_t n = 0;
    for (auto _ : state) {
        engine::GameObject* go =
            engine::Templates::Instantiate(prefab, engine::Vec3(1.f, 0.f, 2.f), engine::Quat(1, 0, 0, 0));
        benchmark::DoNotOptimize(go);
        // Destroyed inside the timed part because its cost belongs to the comparison, and copies
        // would otherwise pile up in the world.
        engine::World::Get().DestroyImmediate(go);
        FrameNowAndThen(state, n);
    }
}
BENCHMARK(BM_CopyAndDestroy);

}  // namespace

BENCHMARK_MAIN();
