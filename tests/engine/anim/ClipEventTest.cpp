// Clip events call a named operation on the animated object exactly once as playback passes
// them, whatever cuts across: cross-fades, large steps, loops.
#include "AnimTestRig.h"

#include "engine/scene/Operations.h"

using namespace engine;
using namespace animtest;

namespace {

class EventCounter : public Behaviour {
public:
    void Hit() { ++hits; }
    void Tagged(int v) { values.push_back(v); }
    int hits = 0;
    std::vector<int> values;
};

void RegisterOps() {
    static bool done = false;
    if (done) return;
    done = true;
    Operations::Register<EventCounter>("Hit", &EventCounter::Hit);
    Operations::Register<EventCounter, int>("Tagged", &EventCounter::Tagged);
}

// A (1 s, event "Hit" at 0.3) fades into B over 0.2 s from A's time 0.25, so the fade ends at
// A's time 0.45.
std::shared_ptr<AnimatorController> FadeController(bool loop) {
    auto c = std::make_shared<AnimatorController>("Events");
    c->AddBool("Leave");
    auto& base = c->AddLayer("Base Layer");
    ClipBuilder a("A");
    a.Length(1).Key(0, "Bone", kIdentity).Event(0.3, "Hit");
    if (loop) a.Loop();
    base.AddState("A", a.Build());
    base.AddState("B", MarkerClip("B", 1, true));
    base.State("A").AddTransition("B").ExitTime(0.25f).Duration(0.2f);
    return c;
}

class ClipEvents : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        RegisterOps();
    }
};

TEST_F(ClipEvents, FireOnceWhenACrossFadeLeavesTheirState) {
    for (double dt : {1.0 / 60, 1.0 / 30, 0.05}) {
        World::Reset();
        Animator* a = MakeAnimated(FadeController(false));
        auto* counter = a->gameObject().AddComponent<EventCounter>();
        bool sawFade = false;
        for (int i = 0; i < 120; ++i) {
            a->Evaluate(dt);
            sawFade |= a->IsInTransition(0);
        }
        EXPECT_TRUE(sawFade);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
        EXPECT_EQ(counter->hits, 1) << "dt=" << dt;
    }
}

TEST_F(ClipEvents, FireOnceWhenOneStepJumpsAcrossThem) {
    auto c = std::make_shared<AnimatorController>("Jumpy");
    c->AddLayer("Base Layer").AddState("A", ClipBuilder("A").Length(1).Event(0.3, "Hit").Build());
    Animator* a = MakeAnimated(c);
    auto* counter = a->gameObject().AddComponent<EventCounter>();
    a->Evaluate(0.2);
    EXPECT_EQ(counter->hits, 0);
    a->Evaluate(0.7);  // 0.2 -> 0.9
    EXPECT_EQ(counter->hits, 1);
    a->Evaluate(0.5);  // past the end of a clip that does not loop
    EXPECT_EQ(counter->hits, 1);
}

TEST_F(ClipEvents, LoopingClipsFireOncePerLoopAndAtTheirStart) {
    auto c = std::make_shared<AnimatorController>("Loop");
    c->AddLayer("Base Layer")
        .AddState("A",
                  ClipBuilder("A").Length(0.5).Loop().Event(0, "Tagged", 0).Event(0.5, "Tagged", 5).Build());
    Animator* a = MakeAnimated(c);
    auto* counter = a->gameObject().AddComponent<EventCounter>();
    a->Evaluate(0.1);  // 0 -> 0.2: the start event
    EXPECT_EQ(counter->values, (std::vector<int>{0}));
    a->Evaluate(0.5);  // 0.2 -> 1.2: 0.5 and the next loop's start
    EXPECT_EQ(counter->values, (std::vector<int>{0, 5, 0}));
    for (int i = 0; i < 40; ++i) a->Evaluate(0.0125);  // 1.2 -> 2.2 in small steps
    EXPECT_EQ(counter->values, (std::vector<int>{0, 5, 0, 5, 0}));
}

TEST_F(ClipEvents, ReachTheObjectThroughTheFrameLoop) {
    Animator* a = MakeAnimated(FadeController(true));
    auto* counter = a->gameObject().AddComponent<EventCounter>();
    for (int i = 0; i < 60; ++i) World::Get().Frame(1.0 / 60);
    EXPECT_EQ(counter->hits, 1);
}

}  // namespace
