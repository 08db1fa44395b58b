// The exact order of hooks across a load, frames, activation changes, disabling, destruction and
// a paused clock.
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {
std::vector<std::string> g_log;

class Recorder : public Behaviour {
public:
    explicit Recorder(std::string tag, bool logFrames = true) : tag_(std::move(tag)), frames_(logFrames) {}
    void Awake() override { g_log.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag_ + ".OnEnable"); }
    void Start() override { g_log.push_back(tag_ + ".Start"); }
    void FixedUpdate() override {
        if (frames_) g_log.push_back(tag_ + ".FixedUpdate");
    }
    void Update() override {
        if (frames_) g_log.push_back(tag_ + ".Update");
    }
    void LateUpdate() override {
        if (frames_) g_log.push_back(tag_ + ".LateUpdate");
    }
    void OnDisable() override { g_log.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
    bool frames_;
};

class Early : public Recorder {
public:
    Early() : Recorder("E") { SetExecutionOrder(-10); }
};

class Clocked : public Behaviour {
public:
    void Start() override {
        StartRoutine(GameWait());
        StartRoutine(RealWait());
    }
    Routine GameWait() {
        co_await WaitSeconds(0.05);
        g_log.push_back("game-wait-done");
    }
    Routine RealWait() {
        co_await WaitRealSeconds(0.05);
        g_log.push_back("real-wait-done");
    }
};

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        g_log.clear();
    }
    void TearDown() override { World::Reset(); }
};

std::vector<std::string> Take() {
    auto v = g_log;
    g_log.clear();
    return v;
}
}  // namespace

TEST_F(SceneFixture, HookSequenceAcrossLoadFramesToggleDestroyAndPause) {
    SceneManager::Register("HookScene", [](Scene&) {
        GameObject* a = GameObject::Create("A");
        a->AddComponent<Recorder>("A");
        GameObject* b = GameObject::Create("B");
        b->AddComponent<Recorder>("B");
        b->AddComponent<Early>();
        auto* disabled = b->AddComponent<Recorder>("D");
        disabled->SetEnabled(false);
    });
    SceneManager::LoadScene("HookScene");
    // All creation hooks, then all enable hooks; a disabled behaviour is created but not enabled.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Awake", "B.Awake", "E.Awake", "D.Awake", "A.OnEnable", "B.OnEnable",
                                                "E.OnEnable"}));

    // A frame of 0.02 s: starts, one physics step, update, late update. Lower execution order first.
    World::Get().Frame(0.02);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Start", "B.Start", "E.Start", "E.FixedUpdate", "A.FixedUpdate",
                                                "B.FixedUpdate", "E.Update", "A.Update", "B.Update", "E.LateUpdate",
                                                "A.LateUpdate", "B.LateUpdate"}));

    // A frame of 0.01 s has no physics step; the next one catches up.
    World::Get().Frame(0.01);
    EXPECT_EQ(Take(), (std::vector<std::string>{"E.Update", "A.Update", "B.Update", "E.LateUpdate", "A.LateUpdate",
                                                "B.LateUpdate"}));
    World::Get().Frame(0.01);
    EXPECT_EQ(Take().front(), "E.FixedUpdate");
    EXPECT_EQ(Time::FixedStepCount(), 2);

    // Deactivating B runs its disable hooks at once; reactivating runs enable hooks, no second start.
    GameObject* b = GameObject::Find("B");
    ASSERT_NE(b, nullptr);
    b->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"B.OnDisable", "E.OnDisable"}));
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    b->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"B.OnEnable", "E.OnEnable"}));

    // Enabling the disabled behaviour enables and then starts it before its first update.
    b->GetComponents<Recorder>()[2]->SetEnabled(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"D.OnEnable"}));
    World::Get().Frame(0.0);
    auto frame = Take();
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame.front(), "D.Start");

    // Destroy is deferred to the end of the frame; the object leaves the hierarchy at once.
    GameObject* a = GameObject::Find("A");
    Weak<GameObject> weakA = a;
    World::Get().Frame(0.0);
    Take();
    struct Destroyer : Behaviour {
        Weak<GameObject> victim;
        void Update() override {
            if (victim) Destroy(victim.Get());
        }
    };
    GameObject* killer = GameObject::Create("K");
    killer->AddComponent<Destroyer>()->victim = weakA;
    World::Get().Frame(0.0);
    auto d = Take();
    EXPECT_TRUE(weakA.Get() == nullptr);
    // A still got its late update in the frame it was destroyed in, then disable and destroy hooks.
    auto pos = [&](const std::string& s) { return std::find(d.begin(), d.end(), s) - d.begin(); };
    EXPECT_LT(pos("A.LateUpdate"), pos("A.OnDisable"));
    EXPECT_LT(pos("A.OnDisable"), pos("A.OnDestroy"));
    EXPECT_EQ(d.back(), "A.OnDestroy");
}

TEST_F(SceneFixture, TimeScaleZeroStopsStepsAndGameWaitsButNotFramesOrRealWaits) {
    GameObject* g = GameObject::Create("clock");
    g->AddComponent<Clocked>();
    World::Get().Frame(0.02);  // starts the routines
    int64_t steps = Time::FixedStepCount();
    Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i) World::Get().Frame(0.02);
    EXPECT_EQ(Time::FixedStepCount(), steps);
    EXPECT_EQ(Time::FrameCount(), 11);
    EXPECT_EQ(g_log, (std::vector<std::string>{"real-wait-done"}));
    Time::SetTimeScale(1);
    for (int i = 0; i < 3; ++i) World::Get().Frame(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{"real-wait-done", "game-wait-done"}));
    EXPECT_EQ(Time::FixedStepCount(), steps + 3);
}

TEST_F(SceneFixture, ExceptionInHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("r")->AddComponent<Recorder>("R");
    Take();
    World::Get().Frame(0.0);
    auto log = Take();
    EXPECT_NE(std::find(log.begin(), log.end(), "R.Update"), log.end());
}

namespace {
// Overrides only Update; the Leaf below inherits it without overriding anything.
class UpdateOnly : public Behaviour {
public:
    void Update() override { g_log.push_back(gameObject().Name() + ".Update"); }
};
class Leaf : public UpdateOnly {};

// In its Update, runs what the test hands it against behaviours later in the order.
class Toggler : public Behaviour {
public:
    Toggler() { SetExecutionOrder(-5); }
    std::function<void()> act;
    void Update() override {
        if (act) std::exchange(act, nullptr)();
    }
};
}  // namespace

TEST_F(SceneFixture, PhaseLoopsFollowEnablingAndActivationWithinThePhase) {
    auto* toggler = GameObject::Create("T")->AddComponent<Toggler>();
    auto* late = GameObject::Create("late")->AddComponent<Recorder>("late");
    auto* leaf = GameObject::Create("leaf")->AddComponent<Leaf>();
    GameObject* sleeper = GameObject::Create("sleeper");
    sleeper->AddComponent<Leaf>();
    World::Get().Frame(0.01);
    Take();

    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> updates;  // this frame's Update lines, in order
    };
    const std::vector<Case> cases = {
        {"an inherited override runs", nullptr, {"late.Update", "leaf.Update", "sleeper.Update"}},
        {"disabled before its turn: skipped", [&] { leaf->SetEnabled(false); }, {"late.Update", "sleeper.Update"}},
        {"enabled before its turn: runs in the same phase", [&] { leaf->SetEnabled(true); },
         {"late.Update", "leaf.Update", "sleeper.Update"}},
        {"off and on again before its turn: runs once",
         [&] {
             late->SetEnabled(false);
             late->SetEnabled(true);
         },
         {"late.Update", "leaf.Update", "sleeper.Update"}},
        {"object deactivated before its turn", [&] { sleeper->SetActive(false); }, {"late.Update", "leaf.Update"}},
        {"object activated before its turn", [&] { sleeper->SetActive(true); },
         {"late.Update", "leaf.Update", "sleeper.Update"}},
        // Destruction waits for the frame's end.
        {"destroyed before its turn", [&] { Destroy(leaf); }, {"late.Update", "leaf.Update", "sleeper.Update"}},
        {"the frame after", nullptr, {"late.Update", "sleeper.Update"}},
        {"destroyed at once before its turn: skipped", [&] { World::Get().DestroyImmediate(sleeper); }, {"late.Update"}},
        {"the frame after that", nullptr, {"late.Update"}},
    };
    for (const Case& c : cases) {
        toggler->act = c.act;
        World::Get().Frame(0.01);
        std::vector<std::string> updates;
        for (const std::string& line : Take())
            if (line.ends_with(".Update")) updates.push_back(line);
        EXPECT_EQ(updates, c.updates) << c.what;
    }
}

namespace {
class Ordered : public UpdateOnly {
public:
    explicit Ordered(int order) { SetExecutionOrder(order); }
};
class RearToggler : public Toggler {
public:
    RearToggler() { SetExecutionOrder(5); }
};

std::vector<std::string> UpdatesOfAFrame() {
    World::Get().Frame(0.01);
    std::vector<std::string> updates;
    for (const std::string& line : Take())
        if (line.ends_with(".Update")) updates.push_back(line);
    return updates;
}
}  // namespace

// Destroyed behaviours free their places for new ones, which come in before, between and after
// the others: the calls must still go by execution order, then creation, every frame.
TEST_F(SceneFixture, PhaseLoopsKeepTheOrderAcrossDestroysAndNewBehaviours) {
    std::vector<GameObject*> a;
    for (int i = 0; i < 12; ++i) {
        a.push_back(GameObject::Create("a" + std::to_string(i)));
        a.back()->AddComponent<UpdateOnly>();
    }
    auto* rear = GameObject::Create("rear")->AddComponent<RearToggler>();
    UpdatesOfAFrame();

    // Freed places taken again by new ones.
    World::Get().DestroyImmediate(a[1]);
    World::Get().DestroyImmediate(a[5]);
    GameObject::Create("n0")->AddComponent<UpdateOnly>();
    GameObject::Create("e0")->AddComponent<Ordered>(-10);
    const std::vector<std::string> first = {"e0.Update", "a0.Update", "a2.Update",  "a3.Update",
                                            "a4.Update", "a6.Update", "a7.Update",  "a8.Update",
                                            "a9.Update", "a10.Update", "a11.Update", "n0.Update"};
    EXPECT_EQ(UpdatesOfAFrame(), first);

    // More freed than taken; new ones at both ends and between.
    for (int i : {2, 3, 4, 6, 8}) World::Get().DestroyImmediate(a[static_cast<size_t>(i)]);
    GameObject::Create("z")->AddComponent<Ordered>(10);
    GameObject::Create("n1")->AddComponent<UpdateOnly>();
    GameObject::Create("e1")->AddComponent<Ordered>(-10);
    const std::vector<std::string> second = {"e0.Update", "e1.Update",  "a0.Update",  "a7.Update", "a9.Update",
                                             "a10.Update", "a11.Update", "n0.Update", "n1.Update", "z.Update"};
    EXPECT_EQ(UpdatesOfAFrame(), second);

    // Behind the walk, a change waits for the next frame; ahead of it, it counts at once.
    auto* e0 = GameObject::Find("e0")->GetComponent<Ordered>();
    auto* z = GameObject::Find("z")->GetComponent<Ordered>();
    rear->act = [&] {
        e0->SetEnabled(false);
        z->SetEnabled(false);
    };
    std::vector<std::string> expected = second;
    expected.pop_back();
    EXPECT_EQ(UpdatesOfAFrame(), expected) << "disabled behind and ahead";
    expected.erase(expected.begin());
    EXPECT_EQ(UpdatesOfAFrame(), expected) << "the frame after";
    rear->act = [&] {
        e0->SetEnabled(true);
        z->SetEnabled(true);
    };
    expected.push_back("z.Update");
    EXPECT_EQ(UpdatesOfAFrame(), expected) << "enabled behind and ahead";
    EXPECT_EQ(UpdatesOfAFrame(), second) << "the frame after";
}
