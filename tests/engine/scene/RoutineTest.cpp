// Routines, nested routines, stopping, and named delayed calls.
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {
// Kept at file scope so that a routine can write to it without being handed a reference. SetUp
// empties it, so each test compares against its own entries.
std::vector<std::string> g_log;

struct Runner : Behaviour {
    Routine Inner() {
        g_log.push_back("inner-start");
        co_await NextFrame();
        g_log.push_back("inner-end");
    }
    Routine Outer() {
        g_log.push_back("outer-start");
        // Inner runs to its own first wait at once, so "inner-start" is logged before StartRoutine
        // returns. Outer goes on in the frame in which Inner ends.
        co_await Inner();
        g_log.push_back("outer-after-inner");
        co_await NextFixedStep();
        g_log.push_back("outer-after-step");
        co_await EndOfFrame();
        g_log.push_back("outer-end");
    }
    // Waits before it logs, so starting it adds nothing and each resume adds one "tick". The loop
    // has no exit, so it must be stopped from outside.
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            g_log.push_back("tick");
        }
    }
};

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        g_log.clear();
    }
    void TearDown() override { World::Reset(); }
};
}  // namespace

TEST_F(Routines, RunSynchronouslyToFirstWaitThenResumeInTheirPhases) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->Outer());
    EXPECT_EQ(g_log, (std::vector<std::string>{"outer-start", "inner-start"}));
    World::Get().Frame(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-after-inner"}));
    World::Get().Frame(0.02);
    // The last entry is enough: "outer-end" comes after the fixed-step wait, so both waits ended
    // in this second frame.
    EXPECT_EQ(g_log.back(), "outer-end");
}

TEST_F(Routines, DeactivationStopsRoutinesButDisablingDoesNot) {
    GameObject* g = GameObject::Create("r");
    auto* r = g->AddComponent<Runner>();
    RoutineId id = r->StartRoutine(r->Forever());
    r->SetEnabled(false);
    World::Get().Frame(0.02);
    EXPECT_EQ(g_log.size(), 1u);
    g->SetActive(false);
    EXPECT_FALSE(r->IsRunning(id));
    // Activation does not restart the routine: the count stays at the one tick logged while the
    // component was disabled.
    g->SetActive(true);
    World::Get().Frame(0.02);
    EXPECT_EQ(g_log.size(), 1u);
    EXPECT_FALSE(r->StartRoutine(Routine{}));
}

TEST_F(Routines, DelayedCallsSurviveDeactivationAndCancel) {
    GameObject* g = GameObject::Create("r");
    auto* r = g->AddComponent<Runner>();
    int fired = 0;
    r->Invoke("Later", 0.05, [&] { ++fired; });
    r->Invoke("Cancelled", 0.05, [&] { fired += 100; });
    EXPECT_TRUE(r->IsInvoking("Later"));
    r->CancelInvoke("Cancelled");
    g->SetActive(false);
    // Two frames reach 0.04, short of the 0.05 delay; the third reaches 0.06. A cancelled call
    // that still ran would show as an extra 100.
    for (int i = 0; i < 2; ++i) World::Get().Frame(0.02);
    EXPECT_EQ(fired, 0);
    World::Get().Frame(0.02);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(r->IsInvoking("Later"));
}

TEST_F(Routines, DestroyingTheOwnerFromInsideItsRoutineIsSafe) {
    struct SelfDestruct : Behaviour {
        Routine Run() {
            co_await NextFrame();
            // Control returns into this body after its owner is gone, so nothing below may touch a
            // member. The later frames give the second wait a chance to resume wrongly.
            World::Get().DestroyImmediate(&gameObject());
            co_await NextFrame();
            g_log.push_back("unreachable");
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<SelfDestruct>();
    s->StartRoutine(s->Run());
    for (int i = 0; i < 3; ++i) World::Get().Frame(0.02);
    EXPECT_TRUE(g_log.empty());
}
