// The rays people and the camera cast in the street, per ray: a ground of 1,600 flat slabs, kerbs
// and 40 trigger volumes, 120 people on bodies (capsules on their own layer) and 60 parked boxes.
// Downward rays start inside each person's capsule and leave the people's layer out, as the
// ground sensors do; the look-point ray runs from a head to the feet with a filter.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

using namespace engine;

namespace {

constexpr int kPeopleLayer = 9, kWaterLayer = 4;
// Clears bit 9 of the full mask, so a downward ray that starts inside a person's capsule can't hit
// that capsule. The zones' layer 4 stays in, so whether a zone counts is up to the trigger setting
// of each query.
constexpr uint32_t kGround = Layers::kAll & ~(1u << kPeopleLayer);

// The constructor fills the world, and people keeps each person's feet position as a ray origin.
// The benchmarks take an index modulo people.size(), so the list must not be empty.
struct Street {
    std::vector<Vec3> people;
    Street() {
        World::Reset();
        Physics::SetGravity(Vec3{0.f});
        for (int i = 0; i < 1600; ++i) {
            auto* go = GameObject::Create("Slab");
            // A grid of 40 by 40, with slabs 4 wide placed 4 apart so that they tile: i = 41 lands
            // at x = -76, z = -76. The centre at -0.1 with a height of 0.2 puts the top at y = 0,
            // where the feet are.
            go->transform().SetPosition(Vec3{(i % 40) * 4.f - 80.f, -0.1f, (i / 40) * 4.f - 80.f});
            go->AddComponent<BoxCollider>(Vec3{4.f, 0.2f, 4.f});
        }
        for (int i = 0; i < 80; ++i) {
            auto* go = GameObject::Create("Kerb");
            // The integer division i / 40 gives 0 or 1, so the kerbs form two rows, at z = -20 and
            // z = 20.
            go->transform().SetPosition(Vec3{(i % 40) * 4.f - 80.f, 0.1f, (i / 40) * 40.f - 20.f});
            go->AddComponent<BoxCollider>(Vec3{4.f, 0.2f, 0.3f});
        }
        for (int i = 0; i < 40; ++i) {
            auto* go = GameObject::Create("Zone");
            go->SetLayer(kWaterLayer);
            go->transform().SetPosition(Vec3{(i % 8) * 20.f - 70.f, 1.f, (i / 8) * 30.f - 60.f});
            go->AddComponent<BoxCollider>(Vec3{12.f, 4.f, 12.f})->SetIsTrigger(true);
        }
        for (int i = 0; i < 60; ++i) {
            auto* go = GameObject::Create("Car");
            go->transform().SetPosition(Vec3{(i % 12) * 12.f - 66.f, 0.8f, (i / 12) * 30.f - 58.f});
            go->AddComponent<BoxCollider>(Vec3{1.8f, 1.4f, 4.2f});
        }
        for (int i = 0; i < 120; ++i) {
            auto* go = GameObject::Create("Person");
            go->SetLayer(kPeopleLayer);
            const Vec3 p{(i % 12) * 11.f - 63.f, 0.f, (i / 12) * 13.f - 61.f};
            go->transform().SetPosition(p);
            go->AddComponent<CapsuleCollider>(0.3f, 1.8f, Vec3{0.f, 0.9f, 0.f});
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
            people.push_back(p);
        }
        // These steps run during setup, before a timed loop begins.
        for (int i = 0; i < 10; ++i) PhysicsWorld::Get().OnFixedStep(0.02);
    }
};

Street& Scene() {
    // Built on the first call and then shared, as the benchmarks only query it.
    static Street s;
    return s;
}

void BM_GroundSensorRays(benchmark::State& state) {
    Street& s = Scene();
    std::array<RaycastHit, 10> hits;
    size_t i = 0;
    for (auto _ : state) {
        const Ray ray{s.people[i++ % s.people.size()] + Vec3{0.f, 0.5f, 0.f}, Vec3{0.f, -1.f, 0.f}};
        // From 0.5 above the feet a length of 1 ends at -0.5, right through the slab.
        benchmark::DoNotOptimize(Physics::RaycastNonAlloc(ray, hits.data(), static_cast<int>(hits.size()), 1.f,
                                                          kGround, QueryTriggerInteraction::Collide));
    }
}
BENCHMARK(BM_GroundSensorRays);

void BM_NearestGroundRays(benchmark::State& state) {
    Street& s = Scene();
    RaycastHit hit;
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::Raycast(s.people[i++ % s.people.size()] + Vec3{0.f, 0.5f, 0.f},
                                                  Vec3{0.f, -1.f, 0.f}, &hit, 4.f, kGround,
                                                  QueryTriggerInteraction::Ignore));
}
BENCHMARK(BM_NearestGroundRays);

void BM_AllHitsAcrossTheStreet(benchmark::State& state) {
    Street& s = Scene();
    size_t i = 0;
    for (auto _ : state) {
        const Vec3 from = s.people[i++ % s.people.size()] + Vec3{0.f, 1.f, 0.f};
        // The slope brings the ray from height 1 down to the ground after 20 units along x, so it
        // crosses the street first and then enters a slab.
        benchmark::DoNotOptimize(Physics::RaycastAll(from, Vec3{1.f, -0.05f, 0.3f}, 40.f, Layers::kAll,
                                                     QueryTriggerInteraction::Collide));
    }
}
BENCHMARK(BM_AllHitsAcrossTheStreet);

void BM_LookPointRay(benchmark::State& state) {
    Street& s = Scene();
    // Made before the loop to keep its construction out of the timing. The layer test is needed
    // because this query passes all layers and its ray runs down through the person's own capsule.
    const Physics::ColliderFilter solid = [](const Collider& c) {
        return !c.IsTrigger() && c.gameObject().Layer() != kPeopleLayer;
    };
    RaycastHit hit;
    size_t i = 0;
    for (auto _ : state) {
        const Vec3 feet = s.people[i++ % s.people.size()];
        benchmark::DoNotOptimize(
            Physics::Raycast(Ray{feet + Vec3{0.f, 1.7f, 0.f}, Vec3{0.f, -1.f, 0.f}}, &hit, 2.2f, Physics::kAllLayers,
                             QueryTriggerInteraction::Ignore, solid));
    }
}
BENCHMARK(BM_LookPointRay);

}  // namespace

BENCHMARK_MAIN();
