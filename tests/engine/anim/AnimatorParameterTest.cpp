// Parameters: the damped float's law and its frame-rate independence, setting by place, triggers
// consumed by one transition, the typed conditions.
#include "AnimTestRig.h"

#include "engine/core/Log.h"

#include <cmath>

using namespace engine;
using namespace animtest;

namespace {

// Tests how animator parameters are written and how transitions read them. Each test builds a
// controller in code, makes an animator from it, writes parameters by name, hash or place and then
// steps the animator, since transitions are decided during a step and not by the write. One-bone
// marker clips stand in for real motion, because the tests look at state names and parameter
// values and not at poses. Two tables feed parameterised tests: one for a single step after a
// write, one for a write that follows many quiet steps.
std::shared_ptr<AnimatorController> FloatController() {
    auto c = std::make_shared<AnimatorController>("Floats");
    c->AddFloat("Forward");
    c->AddLayer("Base Layer").AddState("Idle", MarkerClip("Idle", 1, true));
    return c;
}

// The critically damped response from rest at 0 toward 1 with w = 2 / dampTime.
double Analytic(double t, double dampTime) {
    // For a damp time of 0.1 s, w is 20. After 1/30 s, w * t is 0.667 and the result about 0.144;
    // after 0.1 s it is about 0.594.
    double w = 2.0 / dampTime;
    return 1.0 - (1.0 + w * t) * std::exp(-w * t);
}

class DampedFloat : public AnimTest {};

// One animator takes a write every frame with a step of 1/60 s, the other a write every second
// frame with 1/30 s. They are compared on even frames only, when both have covered the same time,
// so a result that depends on the step size would show as a gap between them.
TEST_F(DampedFloat, FollowsTheCriticallyDampedLawAtSixtyAndThirtyFps) {
    const int key = Animator::StringToHash("Forward");
    Animator* a60 = MakeAnimated(FloatController(), "A60");
    Animator* a30 = MakeAnimated(FloatController(), "A30");
    const float damp = 0.1f;
    double t = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        a60->SetFloat(key, 1.f, damp, 1.f / 60.f);
        if (frame % 2 == 0) {
            a30->SetFloat(key, 1.f, damp, 1.f / 30.f);
            t = frame / 60.0;
            // Same curve at both rates, and the documented law, within 1 % of the step.
            EXPECT_NEAR(a60->GetFloat(key), a30->GetFloat(key), 0.01) << "t=" << t;
            EXPECT_NEAR(a60->GetFloat(key), Analytic(t, damp), 0.01) << "t=" << t;
        }
    }
    // At 1 s the law leaves 21 * e^-20, far below the tolerance, so the value must have settled.
    EXPECT_NEAR(a60->GetFloat(key), 1.f, 1e-3);
}

TEST_F(DampedFloat, NeverOvershootsAndZeroDampSetsAtOnce) {
    const int key = Animator::StringToHash("Forward");
    Animator* a = MakeAnimated(FloatController());
    float last = 0;
    for (int i = 0; i < 200; ++i) {
        a->SetFloat(key, 1.f, 0.1f, 1.f / 60.f);
        float v = a->GetFloat(key);
        // Each value is held against the one before it: the approach may stand still once it
        // arrives, but may not fall back or pass 1.
        EXPECT_GE(v, last);
        EXPECT_LE(v, 1.f);
        last = v;
    }
    // A damp time of 0 skips the smoothing, so exact equality is right here, even coming from a
    // value that had settled at 1.
    a->SetFloat(key, -3.f, 0.f, 1.f / 60.f);
    EXPECT_EQ(a->GetFloat(key), -3.f);
    // A paused frame moves nothing.
    a->SetFloat(key, 5.f, 0.1f, 0.f);
    // The target was 5, but with a time step of 0 the damped value has no time to move in, so it
    // stays exactly where it was.
    EXPECT_EQ(a->GetFloat(key), -3.f);
}

TEST_F(DampedFloat, UnknownKeyIsLoggedOnceAndIgnored) {
    Animator* a = MakeAnimated(FloatController());
    LogCapture log;
    a->SetFloat(Animator::StringToHash("Missing"), 1.f);
    a->SetFloat(Animator::StringToHash("Missing"), 2.f);
    // Two writes to the same missing key leave one warning. The count is taken before the read
    // below, so that read cannot add to it.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(a->GetFloat("Missing"), 0.f);
}

class ParameterPlaces : public AnimTest {};

// A place is an index into the animator's parameters, which spares the lookup by hash on each
// write. It holds only as long as the parameters do, and ParametersVersion tells when they have
// been replaced: a caller that keeps a place must look it up again once the version differs.
TEST_F(ParameterPlaces, APlaceSetsWhatTheNameDoesUntilTheParametersAreMadeAnew) {
    auto first = std::make_shared<AnimatorController>("First");
    first->AddFloat("Forward").AddBool("Run").AddInt("Mode");
    first->AddLayer("Base Layer").AddState("Idle", MarkerClip("Idle", 1, true));
    auto second = std::make_shared<AnimatorController>("Second");
    // The same names as in the first controller in another order, with Extra put between them, so
    // that a place kept from the first controller would point at a different parameter.
    second->AddInt("Mode").AddBool("Extra").AddBool("Run").AddFloat("Forward");
    second->AddLayer("Base Layer").AddState("Idle", MarkerClip("Idle", 1, true));
    const int forward = Animator::StringToHash("Forward"), run = Animator::StringToHash("Run"),
              mode = Animator::StringToHash("Mode");

    Animator* byPlace = MakeAnimated(first, "ByPlace");
    Animator* byName = MakeAnimated(first, "ByName");
    EXPECT_EQ(byPlace->ParameterIndex(Animator::StringToHash("Missing")), -1);
    // Both animators share one controller and still differ in version, so a place remembered with
    // one animator's version is not mistaken for a current one on another.
    EXPECT_NE(byPlace->ParametersVersion(), byName->ParametersVersion()) << "versions of two animators";
    for (int step = 0; step < 10; ++step) {
        byPlace->SetFloatAt(byPlace->ParameterIndex(forward), 1.f, 0.1f, 1.f / 60);
        byName->SetFloat(forward, 1.f, 0.1f, 1.f / 60);
        // Exact equality, because both ways of writing must go through the same damping, including
        // whatever it carries from step to step.
        EXPECT_EQ(byPlace->GetFloat(forward), byName->GetFloat(forward)) << "damped, step " << step;
    }
    byPlace->SetBoolAt(byPlace->ParameterIndex(run), true);
    byPlace->SetIntegerAt(byPlace->ParameterIndex(mode), 3);
    EXPECT_TRUE(byPlace->GetBool(run));
    EXPECT_EQ(byPlace->GetInteger(mode), 3);

    // Another controller puts the names elsewhere; a rebind makes the parameters anew in place.
    uint64_t version = byPlace->ParametersVersion();
    byPlace->SetController(second);
    EXPECT_NE(byPlace->ParametersVersion(), version);
    byPlace->SetBoolAt(byPlace->ParameterIndex(run), true);
    byPlace->SetFloatAt(byPlace->ParameterIndex(forward), -2.f);
    EXPECT_TRUE(byPlace->GetBool(run));
    // Would be true if the write to Run had gone to the place of its neighbour Extra.
    EXPECT_FALSE(byPlace->GetBool("Extra"));
    EXPECT_EQ(byPlace->GetFloat(forward), -2.f);
    // The 3 written under the first controller does not carry over: the new controller's Mode
    // starts from its default of 0.
    EXPECT_EQ(byPlace->GetInteger(mode), 0);
    version = byPlace->ParametersVersion();
    // The controller stays the same, yet the version must change, because the values are rebuilt
    // from their defaults.
    byPlace->Rebind();
    EXPECT_NE(byPlace->ParametersVersion(), version) << "a rebind";
    EXPECT_FALSE(byPlace->GetBool(run)) << "defaults again after a rebind";
}

class Triggers : public AnimTest {};

TEST_F(Triggers, AreConsumedByExactlyOneTransition) {
    auto c = std::make_shared<AnimatorController>("Triggers");
    c->AddTrigger("Go");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("A", MarkerClip("A", 1, true));
    base.AddState("B", MarkerClip("B", 1, true));
    base.AddState("C", MarkerClip("C", 1, true));
    // Both transitions out of A hold at once when Go is raised. The one added first wins, so B is
    // expected and not C.
    base.State("A").AddTransition("B").If("Go").Duration(0);
    base.State("A").AddTransition("C").If("Go").Duration(0);
    // Would chain on to C if the trigger survived the first transition.
    base.State("B").AddTransition("C").If("Go").Duration(0);
    // A second layer listening to the same trigger must not see it once consumed.
    auto& upper = c->AddLayer("Upper");
    upper.AddState("Rest", MarkerClip("Rest", 1, true));
    upper.AddState("Wave", MarkerClip("Wave", 1, true));
    upper.State("Rest").AddTransition("Wave").If("Go").Duration(0);

    Animator* a = MakeAnimated(c);
    Step(a, 0.02);
    a->SetTrigger("Go");
    // Five steps and not one, so that a trigger left raised would have time to carry the base
    // layer on to C or the upper layer to Wave.
    Step(a, 0.02, 5);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Rest"));
    // GetBool also reads a trigger and shows whether it is still raised.
    EXPECT_FALSE(a->GetBool("Go"));

    // A reset trigger is never taken.
    a->SetTrigger("Go");
    a->ResetTrigger("Go");
    Step(a, 0.02, 3);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
    // An unconsumed trigger stays raised until a transition takes it.
    a->SetTrigger("Go");
    Step(a, 0.02);
    // The trigger raised anew moves B on to C in one step, so the earlier reset dropped only that
    // one request and did not disable the trigger.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("C"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Rest"));
}

// One row of the condition table: build adds conditions to a transition from A to B, set writes
// parameters, and taken says whether B is reached in one step. The members are plain function
// pointers, so the lambdas in the table must not capture anything.
struct ConditionCase {
    const char* name;
    void (*build)(AnimatorStateTransition&);
    void (*set)(Animator&);
    bool taken;
};

class Conditions : public AnimTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, DecideTheTransition) {
    const ConditionCase& k = GetParam();
    auto c = std::make_shared<AnimatorController>("Conditions");
    // The defaults matter to rows whose set does nothing: Speed starts at 0, Melee at -1 and
    // OnGround at true.
    c->AddFloat("Speed").AddInt("Melee", -1).AddBool("OnGround", true);
    auto& base = c->AddLayer("Base Layer");
    base.AddState("A", MarkerClip("A", 1, true));
    base.AddState("B", MarkerClip("B", 1, true));
    // With a duration of 0 there is no blend to wait for, so the one step below is enough to see B
    // as the current state.
    k.build(base.State("A").AddTransition("B").Duration(0));
    Animator* a = MakeAnimated(c);
    k.set(*a);
    Step(a, 0.02);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).IsName("B"), k.taken);
}

// A layer that has found no transition ready for many steps must still see the one write that
// makes a condition hold, by every form of write, and must not be fooled by writes that change
// nothing or by an exit time that comes with the clock alone.
struct LateWriteCase {
    const char* name;
    void (*build)(AnimatorStateTransition&);
    void (*set)(Animator&);
    int framesToTake;  // -1: never within the wait
};

class LateWrites : public AnimTest, public ::testing::WithParamInterface<LateWriteCase> {};

// First runs quiet steps in which the transition stays closed, then makes the write under test and
// counts the steps until B. This catches a layer that stops checking its conditions after finding
// none ready and then misses the change that matters.
TEST_P(LateWrites, AfterQuietStepsTakeTheTransition) {
    const LateWriteCase& k = GetParam();
    auto c = std::make_shared<AnimatorController>("LateWrites");
    c->AddFloat("Speed").AddInt("Melee", -1).AddBool("OnGround", true).AddTrigger("Go").AddFloat("Other");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("A", MarkerClip("A", 1, true));
    base.AddState("B", MarkerClip("B", 1, true));
    k.build(base.State("A").AddTransition("B").Duration(0));
    Animator* a = MakeAnimated(c);
    // The writes to Other do change a value, but one that no transition reads; those to OnGround
    // repeat the value it already has. Neither may open the transition. The ten steps also advance
    // the clock by 0.2 s.
    for (int i = 0; i < 10; ++i) {
        // Writes every step, as controllers do, of values that leave the condition false.
        a->SetFloat("Other", static_cast<float>(i));
        a->SetBool("OnGround", true);
        Step(a, 0.02);
    }
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
    k.set(*a);
    int frames = 0;
    // Waits at most 60 steps, or 1.2 s. Reaching 60 is reported as -1, so an expected count in the
    // table has to stay below 60.
    while (!a->GetCurrentAnimatorStateInfo(0).IsName("B") && frames < 60) {
        Step(a, 0.02);
        ++frames;
    }
    EXPECT_EQ(frames == 60 ? -1 : frames, k.framesToTake);
}

// A count of 1 means the first step after the write takes the transition. The exit time row
// expects 35: 0.9 s is 45 steps of 0.02 s, and ten of them have passed before the write. The last
// argument names each test after its row, so names must be unique and hold only characters that
// are valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Table, LateWrites,
    ::testing::Values(
        LateWriteCase{"FloatByPlace", [](auto& t) { t.Greater("Speed", 0.5f); },
                      [](Animator& a) { a.SetFloatAt(a.ParameterIndex(Animator::StringToHash("Speed")), 1.f); }, 1},
        // Damped toward 1 over 0.1 s: past 0.5 after a few steps, each a write of its own.
        LateWriteCase{"FloatDamped", [](auto& t) { t.Greater("Speed", 0.5f); },
                      [](Animator& a) {
                          // Six writes of 0.02 s cover 0.12 s, where the damped law gives about
                          // 0.69; the threshold of 0.5 is passed at the fifth. All six come before
                          // the next step, so the transition still takes one step.
                          for (int i = 0; i < 6; ++i) a.SetFloat(Animator::StringToHash("Speed"), 1.f, 0.1f, 0.02f);
                      },
                      1},
        LateWriteCase{"IntByPlace", [](auto& t) { t.Equals("Melee", 3); },
                      [](Animator& a) { a.SetIntegerAt(a.ParameterIndex(Animator::StringToHash("Melee")), 3); }, 1},
        LateWriteCase{"BoolByPlace", [](auto& t) { t.IfNot("OnGround"); },
                      [](Animator& a) { a.SetBoolAt(a.ParameterIndex(Animator::StringToHash("OnGround")), false); },
                      1},
        LateWriteCase{"BoolSameValue", [](auto& t) { t.IfNot("OnGround"); },
                      [](Animator& a) { a.SetBool("OnGround", true); }, -1},
        LateWriteCase{"Trigger", [](auto& t) { t.If("Go"); }, [](Animator& a) { a.SetTrigger("Go"); }, 1},
        LateWriteCase{"TriggerReset", [](auto& t) { t.If("Go"); },
                      [](Animator& a) {
                          // Raised and lowered between two steps, so no step sees the trigger up.
                          a.SetTrigger("Go");
                          a.ResetTrigger("Go");
                      },
                      -1},
        // Held since the start, the flag waits for the clock: the loop passes 0.9 at 0.9 s.
        LateWriteCase{"ExitTimeComesWithTheClock", [](auto& t) { t.IfNot("OnGround").ExitTime(0.9f); },
                      [](Animator& a) { a.SetBool("OnGround", false); }, 35}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows cover both sides of each comparison. Greater is strict, so 0.5 does not pass a
// threshold of 0.5. NotEqual -1 fails because Melee already defaults to -1. AllMustHold opens one
// condition while Speed stays at 0, not above 1, so the transition stays shut. A condition on an
// undeclared parameter counts as not met.
INSTANTIATE_TEST_SUITE_P(
    Table, Conditions,
    ::testing::Values(
        ConditionCase{"FloatGreater", [](auto& t) { t.Greater("Speed", 0.5f); },
                      [](Animator& a) { a.SetFloat("Speed", 0.6f); }, true},
        ConditionCase{"FloatNotGreaterAtThreshold", [](auto& t) { t.Greater("Speed", 0.5f); },
                      [](Animator& a) { a.SetFloat("Speed", 0.5f); }, false},
        ConditionCase{"FloatLess", [](auto& t) { t.Less("Speed", 0.1f); },
                      [](Animator& a) { a.SetFloat("Speed", 0.f); }, true},
        ConditionCase{"IntEquals", [](auto& t) { t.Equals("Melee", 3); },
                      [](Animator& a) { a.SetInteger("Melee", 3); }, true},
        ConditionCase{"IntEqualsOther", [](auto& t) { t.Equals("Melee", 3); },
                      [](Animator& a) { a.SetInteger("Melee", 20); }, false},
        ConditionCase{"IntNotEqual", [](auto& t) { t.NotEqual("Melee", -1); }, [](Animator&) {}, false},
        ConditionCase{"IntGreater", [](auto& t) { t.Greater("Melee", 99); },
                      [](Animator& a) { a.SetInteger("Melee", 100); }, true},
        ConditionCase{"BoolIfNot", [](auto& t) { t.IfNot("OnGround"); },
                      [](Animator& a) { a.SetBool("OnGround", false); }, true},
        ConditionCase{"BoolDefaultTrue", [](auto& t) { t.IfNot("OnGround"); }, [](Animator&) {}, false},
        ConditionCase{"AllMustHold", [](auto& t) { t.IfNot("OnGround").Greater("Speed", 1.f); },
                      [](Animator& a) { a.SetBool("OnGround", false); }, false},
        ConditionCase{"UnknownParameterNeverHolds", [](auto& t) { t.If("Nope"); }, [](Animator&) {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
