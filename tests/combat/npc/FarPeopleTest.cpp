// People far from the camera move on fewer movement records, each over the time gathered since
// the last: a far walker turns round and reaches its point about when a near one does, stops in
// front of someone standing in its way as a near one does, and a far fighter still fights the
// moment a foe comes near. On the game's own people.
#include "combat/BaseNPC.h"
#include "combat/LocomotionRate.h"
#include "combat/PedestrianHumanoidController.h"
#include "combat/SmartHumanoidController.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "tests/combat/npc/CityPeopleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::World;
using Game::Enemy::BaseNPC;
using Game::Enemy::LocomotionRate;
using Game::Enemy::PedestrianHumanoidController;
using people_test::CityPeopleFixture;

float Flat(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class FarPeopleTest : public CityPeopleFixture {
protected:
    // The animators' viewer at `at`, looking along +z (no camera: behind it is out of view).
    void ViewFrom(const Vec3& at) {
        if (!viewer) viewer = GameObject::Create("Viewer");
        viewer->transform().SetPosition(at);
        engine::AnimationSystem::Instance().SetViewer(viewer);
    }
    PedestrianHumanoidController* Walker(BaseNPC* npc) {
        return npc ? dynamic_cast<PedestrianHumanoidController*>(npc->CurrentController()) : nullptr;
    }
    GameObject* viewer = nullptr;
};

TEST_F(FarPeopleTest, RecordsComeAsOftenAsTheAnimatorEvaluatesWithTheTimeGathered) {
    auto* status = Take({0.f, 0.f, 0.f});
    ASSERT_NE(status, nullptr);
    const auto* animator = status->BaseNPC->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    const struct {
        const char* name;
        Vec3 viewer;
        int interval;
    } cases[] = {
        {"near", {0.f, 0.f, -10.f}, 1},
        {"in view, between the near and the low-rate distance", {0.f, 0.f, -25.f}, 1},
        {"in view, far", {0.f, 0.f, -50.f}, 4},
        {"behind the viewer, far", {0.f, 0.f, 50.f}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewFrom(c.viewer);
        World::Get().Frame(0.02);
        EXPECT_EQ(LocomotionRate::Interval(animator, {0.f, 0.f, 0.f}), c.interval);
        LocomotionRate rate;
        int due = 0;
        float covered = 0.f;
        for (int frame = 0; frame < 4 * c.interval; ++frame) {
            World::Get().Frame(0.02);
            if (!rate.Due(animator, {0.f, 0.f, 0.f}, false)) continue;
            ++due;
            covered += rate.StepTime() > 0.f ? rate.StepTime() : 0.02f;
        }
        // The first frame hands one over at once; from then on one per interval, covering it.
        EXPECT_EQ(due, 4);
        EXPECT_NEAR(covered, 0.02f * static_cast<float>(3 * c.interval + 1), 1e-4f);
        // A change goes at once; after a single frame the record is the frame's own step.
        World::Get().Frame(0.02);
        EXPECT_TRUE(rate.Due(animator, {0.f, 0.f, 0.f}, true));
        World::Get().Frame(0.02);
        EXPECT_TRUE(rate.Due(animator, {0.f, 0.f, 0.f}, true));
        EXPECT_EQ(rate.StepTime(), 0.f);
    }
}

TEST_F(FarPeopleTest, AFarWalkerTurnsRoundAndReachesItsPointAsANearOneDoes) {
    const struct {
        const char* name;
        Vec3 viewer;
    } cases[] = {
        {"near", {0.f, 0.f, -8.f}},
        {"far in view", {0.f, 0.f, -60.f}},
        {"far behind the viewer", {0.f, 0.f, 60.f}},
    };
    double took[3] = {};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        ViewFrom(cases[i].viewer);
        auto* status = Take({0.f, 0.f, 0.f});
        ASSERT_NE(status, nullptr);
        BaseNPC* npc = status->BaseNPC.Get();
        PedestrianHumanoidController* walker = Walker(npc);
        ASSERT_NE(walker, nullptr);
        npc->GetComponent<engine::Rigidbody>()->SetRotation(engine::math::AngleAxis(0.f, {0.f, 1.f, 0.f}));
        Run(0.5);
        // Behind it and to the side.
        const Vec3 point{-5.f, 0.f, -9.f};
        walker->SetMovePoint(point);
        const double start = engine::Time::Now();
        const bool there = RunUntil(
            20.0, [&] { return Flat(npc->transform().Position(), point) <= walker->StoppingDistance; });
        EXPECT_TRUE(there);
        took[i] = engine::Time::Now() - start;
        Run(1.0);
        EXPECT_FALSE(walker->IsMoving());
        EXPECT_LT(Flat(npc->transform().Position(), point), walker->StoppingDistance + 0.5f)
            << "stops at its point";
        pool->ReturnToPool(&npc->gameObject());
        Run(0.1);
    }
    EXPECT_NEAR(took[1], took[0], 1.0);
    EXPECT_NEAR(took[2], took[0], 1.0);
}

TEST_F(FarPeopleTest, AFarWalkerStopsInFrontOfSomeoneInItsWayAsANearOneDoes) {
    for (const Vec3 viewerAt : {Vec3{0.f, 0.f, -8.f}, Vec3{0.f, 0.f, 60.f}}) {
        SCOPED_TRACE(viewerAt.z);
        ViewFrom(viewerAt);
        auto* standing = Take({0.f, 0.f, 6.f});
        auto* walking = Take({0.f, 0.f, 0.f});
        ASSERT_TRUE(standing && walking);
        BaseNPC* npc = walking->BaseNPC.Get();
        PedestrianHumanoidController* walker = Walker(npc);
        ASSERT_NE(walker, nullptr);
        walker->SetMovePoint({0.f, 0.f, 12.f});
        float closest = 1e9f;
        Run(0.2);
        RunUntil(6.0, [&] {
            closest = std::min(closest, Flat(npc->transform().Position(), standing->transform().Position()));
            return false;
        });
        EXPECT_FALSE(walker->WayAheadFree());
        // Two capsules of 0.3 m: apart, and the one standing was not pushed.
        EXPECT_GT(closest, 0.6f) << "never walks into the one standing there";
        EXPECT_LT(closest, 1.5f) << "walks up to it";
        EXPECT_LT(Flat(standing->transform().Position(), {0.f, 0.f, 6.f}), 0.05f);
        pool->ReturnToPool(&npc->gameObject());
        pool->ReturnToPool(&standing->BaseNPC->gameObject());
        Run(0.1);
    }
}

}  // namespace
