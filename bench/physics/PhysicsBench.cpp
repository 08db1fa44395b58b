// 200 dynamic bodies on 1,000 static boxes with 100 rays per step: our layer (notifications
// delivered to a counting component) against the same scene in Bullet directly. Prints the ratio.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kBodies = 200, kStatics = 1000, kRays = 100, kWarmup = 50;

Vec3 StaticPos(int i) { return Vec3{(i % 40) * 2.5f - 50.f, -0.5f + (i / 40 % 3) * 0.01f, (i / 40) * 2.5f - 30.f}; }
Vec3 BodyPos(int i) { return Vec3{(i % 20) * 2.f - 20.f, 1.f + (i / 20) * 1.2f, (i % 7) * 1.5f - 5.f}; }
Vec3 RayOrigin(int i) { return Vec3{(i % 10) * 4.f - 20.f, 20.f, (i / 10) * 4.f - 20.f}; }

class Counter : public Behaviour {
public:
    static inline long long count = 0;
    void OnCollisionEnter(const Collision&) override { ++count; }
    void OnCollisionStay(const Collision&) override { ++count; }
    void OnCollisionExit(const Collision&) override { ++count; }
    void OnTriggerEnter(Collider&) override { ++count; }
};

void BuildOurs() {
    World::Reset();
    for (int i = 0; i < kStatics; ++i) {
        auto* go = GameObject::Create("Static");
        go->transform().SetPosition(StaticPos(i));
        go->AddComponent<BoxCollider>(Vec3{2.4f, 1.f, 2.4f});
    }
    for (int i = 0; i < kBodies; ++i) {
        auto* go = GameObject::Create("Body");
        go->transform().SetPosition(BodyPos(i));
        go->AddComponent<SphereCollider>(0.5f);
        go->AddComponent<Rigidbody>();
        go->AddComponent<Counter>();
    }
}

void StepOurs() {
    PhysicsWorld::Get().OnFixedStep(0.02);
    RaycastHit hit;
    for (int r = 0; r < kRays; ++r) benchmark::DoNotOptimize(Physics::Raycast(RayOrigin(r), Vec3{0.f, -1.f, 0.f}, &hit, 50.f));
}

struct Raw {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape box{btVector3(1.2f, 0.5f, 1.2f)};
    btSphereShape sphere{0.5f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    Raw() {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (int i = 0; i < kStatics; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&box);
            Vec3 p = StaticPos(i);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addCollisionObject(o.get());
            statics.push_back(std::move(o));
        }
        btVector3 inertia;
        sphere.calculateLocalInertia(1.f, inertia);
        for (int i = 0; i < kBodies; ++i) {
            Vec3 p = BodyPos(i);
            auto m = std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            auto b = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.f, m.get(), &sphere, inertia));
            world.addRigidBody(b.get());
            motions.push_back(std::move(m));
            bodies.push_back(std::move(b));
        }
    }
    ~Raw() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }
    void Step() {
        world.stepSimulation(0.02f, 0, 0.02f);
        // What a game reads back: every contact pair and every body pose.
        long long pairs = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) pairs += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0;
        benchmark::DoNotOptimize(pairs);
        for (auto& b : bodies) benchmark::DoNotOptimize(b->getWorldTransform());
        for (int r = 0; r < kRays; ++r) {
            Vec3 o = RayOrigin(r);
            btVector3 from(o.x, o.y, o.z), to(o.x, o.y - 50.f, o.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
            benchmark::DoNotOptimize(cb.hasHit());
        }
    }
};

double g_ours = 0, g_raw = 0;

void BM_OurLayer(benchmark::State& state) {
    BuildOurs();
    for (int i = 0; i < kWarmup; ++i) StepOurs();
    for (auto _ : state) StepOurs();
    state.counters["notifications"] = static_cast<double>(Counter::count);
    World::Reset();
}

void BM_RawBullet(benchmark::State& state) {
    Raw raw;
    for (int i = 0; i < kWarmup; ++i) raw.Step();
    for (auto _ : state) raw.Step();
}

BENCHMARK(BM_OurLayer)->Unit(benchmark::kMicrosecond)->Iterations(500);
BENCHMARK(BM_RawBullet)->Unit(benchmark::kMicrosecond)->Iterations(500);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.benchmark_name().find("OurLayer") != std::string::npos) g_ours = r.GetAdjustedRealTime();
            if (r.benchmark_name().find("RawBullet") != std::string::npos) g_raw = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_raw > 0) std::printf("our layer / raw Bullet: %.3f (goal <= 1.2)\n", g_ours / g_raw);
    benchmark::Shutdown();
    return 0;
}
