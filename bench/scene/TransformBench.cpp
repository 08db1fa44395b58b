// A crowd of skeletons written and read as a frame of the game does: the physics writes each
// body's root (its whole skeleton goes stale) and reads the bones its hit colliders sit on, the
// animator writes every bone's local pose and reads the world poses its aiming needs, and the
// render planning reads everything drawn. Bones are made person by person interleaved, so they lie
// apart in memory as the game's do. Reports bones handled per second.
#include "engine/math/Rotation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformWatch.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kPeople = 200;

struct Queueing : TransformWatch {
    int* told = nullptr;
    void OnTransformStale() override { ++*told; }
};

// Parent index per bone: a humanoid of 31 bones with spine, head, arms with two-joint fingers, legs.
std::vector<int> Skeleton() {
    std::vector<int> parent = {-1, 0};  // body, pelvis
    auto chain = [&](int from, int n) {
        for (int i = 0; i < n; ++i) {
            parent.push_back(from);
            from = static_cast<int>(parent.size()) - 1;
        }
        return from;
    };
    const int chest = chain(1, 3);
    chain(chest, 2);  // neck, head
    for (int side = 0; side < 2; ++side) {
        const int hand = chain(chest, 4);  // clavicle, upper arm, forearm, hand
        for (int f = 0; f < 3; ++f) chain(hand, 2);
        chain(1, 4);  // thigh, shin, foot, toe
    }
    return parent;
}

struct Crowd {
    std::vector<int> parent = Skeleton();
    std::vector<std::vector<Transform*>> bones;     // per person
    std::vector<std::vector<Transform*>> visuals;   // a drawn child per bone
    std::vector<std::vector<Transform*>> watched;   // bones with a hit collider
    std::vector<std::unique_ptr<Queueing>> watches;
    int told = 0;

    Crowd() {
        World::Reset();
        const size_t n = parent.size();
        bones.assign(kPeople, std::vector<Transform*>(n));
        visuals.assign(kPeople, std::vector<Transform*>(n));
        watched.resize(kPeople);
        for (size_t b = 0; b < n; ++b)
            for (int p = 0; p < kPeople; ++p) {
                Transform* up = parent[b] < 0 ? nullptr : bones[p][static_cast<size_t>(parent[b])];
                Transform& t = GameObject::Create("bone", up)->transform();
                t.SetLocalPositionAndRotation({0.f, 0.1f, 0.05f}, math::Euler(5.f, 10.f * static_cast<float>(b), 0.f));
                bones[p][b] = &t;
                visuals[p][b] = &GameObject::Create("mesh", &t)->transform();
                if (b % 3 == 1) {
                    watched[p].push_back(&t);
                    auto w = std::make_unique<Queueing>();
                    w->told = &told;
                    w->Watch(&t);
                    watches.push_back(std::move(w));
                }
            }
    }
    ~Crowd() { World::Reset(); }
};

void Read(const std::vector<Transform*>& list) {
    for (Transform* t : list) benchmark::DoNotOptimize(t->Version());
}

// One fixed step: each body's root moves, then the pose sync reads its hit colliders' bones.
void BM_BodyWritesAndColliderReads(benchmark::State& state) {
    Crowd crowd;
    float x = 0;
    for (auto _ : state) {
        x += 0.01f;
        for (int p = 0; p < kPeople; ++p) {
            crowd.bones[p][0]->SetPositionAndRotation({x, 0.f, static_cast<float>(p)}, math::Euler(0.f, x, 0.f));
            Read(crowd.watched[p]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPeople * static_cast<int64_t>(crowd.parent.size()));
}
BENCHMARK(BM_BodyWritesAndColliderReads);

// One frame: the animator writes every bone and reads them all back, and one frame in ten the
// render planning reads the drawn children too.
void BM_AnimatorWritesAndFrameReads(benchmark::State& state) {
    Crowd crowd;
    float a = 0;
    int frame = 0;
    for (auto _ : state) {
        a += 0.5f;
        for (int p = 0; p < kPeople; ++p) {
            crowd.bones[p][0]->SetPositionAndRotation({a, 0.f, static_cast<float>(p)}, kIdentity);
            for (size_t b = 1; b < crowd.parent.size(); ++b)
                crowd.bones[p][b]->SetLocalPositionAndRotation({0.f, 0.1f, 0.05f}, math::Euler(a, 0.f, 0.f));
            Read(crowd.bones[p]);
            if (frame % 10 == 0) Read(crowd.visuals[p]);
        }
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * kPeople * static_cast<int64_t>(crowd.parent.size()));
}
BENCHMARK(BM_AnimatorWritesAndFrameReads);

}  // namespace

BENCHMARK_MAIN();
