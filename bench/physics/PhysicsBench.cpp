// 200 dynamic bodies on 1,000 static boxes, 20 static trigger volumes and 100 rays per step: our
// layer (collision and trigger notifications delivered to a counting component) against the same
// scene in Bullet directly, with the settings our layer gives Bullet (friction as our materials
// combine it, two friction directions, angular drag as the equivalent Bullet damping). The two
// step in turns, a few steps at a time, so a change in machine load hits both alike.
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

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kBodies = 200, kStatics = 1000, kTriggers = 20, kRays = 100, kWarmup = 50;
// The steps must divide evenly into chunks, or the loop would run more steps than the averages
// divide by. 500 in chunks of 10 gives each side 50 turns.
constexpr int kSteps = 500, kChunk = 10;
constexpr float kDt = 0.02f;
// Our default materials average to 0.6 on every contact; Bullet multiplies the two frictions.
const float kFriction = std::sqrt(0.6f);

Vec3 StaticPos(int i) {
    // A floor of 40 by 25 boxes, each 2.4 wide and 2.5 apart, leaving gaps of 0.1. Rows differ
    // slightly in height, with tops at 0, 0.01 and 0.02: box 41 sits at (-47.5, -0.49, -27.5).
    return Vec3{(i % 40) * 2.5f - 50.f, -0.5f + (i / 40 % 3) * 0.01f, (i / 40) * 2.5f - 30.f};
}
Vec3 BodyPos(int i) {
    // Ten layers of 20 spheres. Neighbours in a layer are 2 apart and layers 1.2 apart, both more
    // than the diameter of 1, so no two overlap at the start.
    return Vec3{(i % 20) * 2.f - 20.f, 1.f + (i / 20) * 1.2f, (i % 7) * 1.5f - 5.f};
}
Vec3 RayOrigin(int i) {
    // A 10 by 10 grid at height 20, above the highest body's start at 11.8. Rays of length 50 end
    // below the floor.
    return Vec3{(i % 10) * 4.f - 20.f, 20.f, (i / 10) * 4.f - 20.f};
}
Vec3 TriggerPos(int i) {
    // A 5 by 4 grid. With a height of 2 round y = 1, the volumes span 0 to 2, where bodies come to
    // rest on the floor.
    return Vec3{(i % 5) * 8.f - 18.f, 1.f, (i / 5) * 4.f - 6.f};
}
const Vec3 kTriggerSize{3.f, 2.f, 2.f};

class Counter : public Behaviour {
public:
    // Shared by all the bodies' counters, so it has to be zeroed after the warm-up.
    static inline long long count = 0;
    void OnCollisionEnter(const Collision& c) override { count += 1 + c.contactCount(); }
    void OnCollisionStay(const Collision& c) override { count += 1 + c.contactCount(); }
    void OnCollisionExit(const Collision&) override { ++count; }
    void OnTriggerEnter(Collider&) override { ++count; }
    void OnTriggerStay(Collider&) override { ++count; }
    void OnTriggerExit(Collider&) override { ++count; }
};

void BuildOurs() {
    World::Reset();
    for (int i = 0; i < kStatics; ++i) {
        auto* go = GameObject::Create("Static");
        go->transform().SetPosition(StaticPos(i));
        go->AddComponent<BoxCollider>(Vec3{2.4f, 1.f, 2.4f});
    }
    for (int i = 0; i < kTriggers; ++i) {
        auto* go = GameObject::Create("Trigger");
        go->transform().SetPosition(TriggerPos(i));
        go->AddComponent<BoxCollider>(kTriggerSize)->SetIsTrigger(true);
    }
    for (int i = 0; i < kBodies; ++i) {
        auto* go = GameObject::Create("Body");
        go->transform().SetPosition(BodyPos(i));
        go->AddComponent<SphereCollider>(0.5f);
        go->AddComponent<Rigidbody>();
        go->AddComponent<Counter>();
    }
}

// Counts the dynamic bodies that are awake. Comparing both worlds shows whether the two sides had
// a similar amount of work, since sleeping bodies cost little.
int ActiveBodies(btDiscreteDynamicsWorld& w) {
    int n = 0;
    for (int i = 0; i < w.getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = w.getCollisionObjectArray()[i];
        n += !o->isStaticOrKinematicObject() && o->isActive();
    }
    return n;
}

void StepOurs() {
    // Steps the physics directly instead of running a whole world frame, so other per-frame work
    // stays out of the comparison.
    PhysicsWorld::Get().OnFixedStep(kDt);
    RaycastHit hit;
    for (int r = 0; r < kRays; ++r)
        benchmark::DoNotOptimize(Physics::Raycast(RayOrigin(r), Vec3{0.f, -1.f, 0.f}, &hit, 50.f));
}

// The member order matters: the world is built from the four members above it, and members are
// destroyed in reverse, so the bodies go before the world and their motion states after them.
struct Raw {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet takes half extents, so this is the 2.4 by 1 by 2.4 box of our side. Each shape is
    // shared by all its objects.
    btBoxShape box{btVector3(1.2f, 0.5f, 1.2f)};
    btBoxShape triggerBox{btVector3(kTriggerSize.x, kTriggerSize.y, kTriggerSize.z) * 0.5f};
    btSphereShape sphere{0.5f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    long long pairs = 0;
    std::vector<btTransform> poses;

    void AddStatic(btCollisionShape* shape, const Vec3& p, bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        o->setFriction(kFriction);
        // A trigger still produces contacts but does not push bodies.
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        // As addRigidBody leaves static bodies, so that sleeping bodies skip them.
        o->setActivationState(ISLAND_SLEEPING);
        // Static objects are masked off from each other, so the 1,020 of them create no pairs
        // among themselves.
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(o));
    }
    Raw() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
        for (int i = 0; i < kStatics; ++i) AddStatic(&box, StaticPos(i), false);
        for (int i = 0; i < kTriggers; ++i) AddStatic(&triggerBox, TriggerPos(i), true);
        btVector3 inertia;
        // For mass 1 and radius 0.5 this is 0.4 * 1 * 0.25 = 0.1 on each axis.
        sphere.calculateLocalInertia(1.f, inertia);
        // Angular drag 0.05 per our law (w *= 1 - drag * dt) as Bullet's w *= (1 - d)^dt.
        const float angularDamping = 1.f - std::pow(1.f - 0.05f * kDt, 1.f / kDt);
        for (int i = 0; i < kBodies; ++i) {
            Vec3 p = BodyPos(i);
            auto m = std::make_unique<btDefaultMotionState>(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            btRigidBody::btRigidBodyConstructionInfo ci(1.f, m.get(), &sphere, inertia);
            ci.m_friction = kFriction;
            // About 0.0488: one step keeps 0.999 of the spin, and the 50 steps of a second keep
            // 0.999^50, about 0.951.
            ci.m_angularDamping = angularDamping;
            auto b = std::make_unique<btRigidBody>(ci);
            // The world keeps a plain pointer. Moving the unique_ptr into the vector afterwards
            // does not move the body, so the pointer stays good.
            world.addRigidBody(b.get());
            motions.push_back(std::move(m));
            bodies.push_back(std::move(b));
        }
    }
    // The world outlives the objects in the vectors, so they are taken out first; otherwise it
    // would be left with pointers to destroyed bodies.
    ~Raw() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }
    void Step() {
        // With 0 as the substep limit Bullet makes one step of exactly the time given, without
        // collecting or interpolating time, as our fixed step does.
        world.stepSimulation(kDt, 0, kDt);
        // What a game reads back for the same notifications: every touching pair with its
        // points, normals and impulses, and the pose of every body that moved.
        btVector3 sum(0, 0, 0);
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // A manifold can exist while only the bounding boxes overlap, so pairs without contact
            // points are not counted.
            pairs += m->getNumContacts() > 0;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                // The sum has no meaning of its own; it forces the contact data to be read, and
                // DoNotOptimize keeps the compiler from dropping it.
                sum += p.m_positionWorldOnB + p.m_normalWorldOnB * p.getAppliedImpulse();
            }
        }
        benchmark::DoNotOptimize(sum);
        // Clearing keeps the capacity, so later steps need no new allocation.
        poses.clear();
        for (auto& b : bodies)
            if (b->isActive()) poses.push_back(b->getWorldTransform());
        benchmark::DoNotOptimize(poses.data());
        for (int r = 0; r < kRays; ++r) {
            Vec3 o = RayOrigin(r);
            // Ends 50 below the origin, the same reach as the rays on our side.
            btVector3 from(o.x, o.y, o.z), to(o.x, o.y - 50.f, o.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
            benchmark::DoNotOptimize(cb.hasHit());
        }
    }
};

// Thread CPU time, so that time spent waiting for a loaded machine counts for neither side.
double CpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}
// Microseconds per step, handed to main for the closing line. They stay 0 when a filter skips the
// benchmark.
double g_ours = 0, g_raw = 0;

void BM_OurLayerVsRawBullet(benchmark::State& state) {
    for (auto _ : state) {
        BuildOurs();
        Raw raw;
        // One simulated second, untimed, lets the first falls and first allocations pass on both
        // sides.
        for (int i = 0; i < kWarmup; ++i) {
            StepOurs();
            raw.Step();
        }
        // Both tallies restart here so that they cover the timed steps only.
        Counter::count = 0;
        raw.pairs = 0;
        double ours = 0, bullet = 0;
        long long activeOurs = 0, activeRaw = 0;
        for (int done = 0; done < kSteps; done += kChunk) {
            double t0 = CpuMicros();
            for (int i = 0; i < kChunk; ++i) StepOurs();
            double t1 = CpuMicros();
            for (int i = 0; i < kChunk; ++i) raw.Step();
            double t2 = CpuMicros();
            ours += t1 - t0;
            bullet += t2 - t1;
            // Sampled after the last clock reading of the turn, so counting costs neither side
            // anything.
            activeOurs += ActiveBodies(PhysicsWorld::Get().Bullet());
            activeRaw += ActiveBodies(raw.world);
        }
        g_ours = ours / kSteps;
        g_raw = bullet / kSteps;
        state.counters["ours_us"] = g_ours;
        state.counters["raw_us"] = g_raw;
        state.counters["notifications"] = static_cast<double>(Counter::count);
        state.counters["raw_pairs"] = static_cast<double>(raw.pairs);
        // One sample per turn, so dividing by the 50 turns gives the average number awake.
        state.counters["active_ours"] = static_cast<double>(activeOurs) / (kSteps / kChunk);
        state.counters["active_raw"] = static_cast<double>(activeRaw) / (kSteps / kChunk);
        World::Reset();
    }
}

// One iteration is enough, as it already holds 500 steps. The library's own time includes set-up
// and warm-up; the comparison is in the counters.
BENCHMARK(BM_OurLayerVsRawBullet)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Guards the division and prints nothing when the benchmark did not run.
    if (g_raw > 0)
        std::printf(
            "per step: our layer %.0f us, raw Bullet %.0f us; our layer / raw Bullet: %.3f (goal <= 1.2)\n",
            g_ours, g_raw, g_ours / g_raw);
    benchmark::Shutdown();
    return 0;
}
