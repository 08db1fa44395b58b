// States, exit times, cross-fades, any-state transitions, interruptions, state behaviours,
// layers and the controls (speed, rebind, controller swap).
#include "AnimTestRig.h"

#include "engine/anim/AnimationSystem.h"

#include <string>
#include <vector>

using namespace engine;
using namespace animtest;

namespace {

// One log for every Recorder, so the order of calls across different states can be compared as a
// single list.
std::vector<std::string> g_calls;

// Writes enters and exits to the shared log but only counts updates on the instance. That keeps
// the number of frames a test runs out of the exact list comparisons.
class Recorder : public StateMachineBehaviour {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override {
        g_calls.push_back(name_ + ".Enter");
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override {
        ++updates;
        lastTime = s.normalizedTime;
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override {
        g_calls.push_back(name_ + ".Exit");
    }
    int updates = 0;
    float lastTime = 0;

private:
    std::string name_;
};

// Idle -(Jump)-> Jump -(exit 1.0, 0.2 s fade)-> Land -(exit 0.5)-> Idle, Die from anywhere.
std::shared_ptr<AnimatorController> JumpController() {
    auto c = std::make_shared<AnimatorController>("Jump");
    // PlaySpeed defaults to 1, so Land plays at its own speed until a test changes the parameter.
    // Rebind is expected to bring this 1 back.
    c->AddTrigger("Jump").AddTrigger("Die").AddFloat("PlaySpeed", 1.f);
    auto& base = c->AddLayer("Base Layer");
    // Each state poses the bone at its own angle (0, 90, 45 and -90 degrees), so the bone's pitch
    // alone tells which state, or which mix of two, is being shown.
    base.AddState("Idle", MarkerClip("Idle", 1, true, 0)).AddBehaviour<Recorder>("Idle");
    base.AddState("Jump", MarkerClip("Jump", 0.5, false, 90)).Tag("Air").AddBehaviour<Recorder>("Jump");
    base.AddState("Land", MarkerClip("Land", 0.4, false, 45))
        .SpeedParameter("PlaySpeed")
        .AddBehaviour<Recorder>("Land");
    // Dead carries no Recorder, so entering it adds nothing to g_calls.
    base.AddState("Dead", MarkerClip("Dead", 1, false, -90));
    base.State("Idle").AddTransition("Jump").If("Jump").Duration(0.1f);
    base.State("Jump").AddTransition("Land").ExitTime(1.f).Duration(0.2f);
    // 0.9 of Land's 0.4 s is 0.36 s at speed 1, and with no fade Idle takes over within a single
    // step.
    base.State("Land").AddTransition("Idle").ExitTime(0.9f).Duration(0.f);
    base.AddAnyStateTransition("Dead").If("Die").Duration(0.f);
    return c;
}

// Tests the condition before each step, so it returns 0 when the condition already holds. After
// maxFrames it gives up and returns that count, so a caller must still check the condition itself.
template <typename F>
int StepUntil(Animator* a, double dt, F&& done, int maxFrames = 100) {
    int n = 0;
    while (!done() && n < maxFrames) {
        a->Evaluate(dt);
        ++n;
    }
    return n;
}

// The lookup result is used unchecked, so this is only for animators whose hierarchy still holds
// an object named Bone.
float BoneAngle(Animator* a) {
    return Pitch(a->FindBone("Bone")->LocalRotation());
}

class StateMachine : public AnimTest {
protected:
    // The log is global and outlives a test, so without the clear a test would also see the calls
    // of the one before it.
    void SetUp() override {
        AnimTest::SetUp();
        g_calls.clear();
    }
};

TEST_F(StateMachine, RunsThroughStatesWithExitTimesAndCrossFades) {
    Animator* a = MakeAnimated(JumpController());
    Step(a, 0.05);
    auto idle = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(idle.IsName("Idle"));
    EXPECT_TRUE(idle.IsName("Base Layer.Idle"));
    EXPECT_EQ(idle.shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_FLOAT_EQ(idle.length, 1.f);
    EXPECT_TRUE(idle.loop);

    // The step that takes the trigger only starts the fade, at zero progress. The next 0.05 s
    // brings it to half of 0.1 s, and the third step completes it.
    a->SetTrigger("Jump");
    Step(a, 0.05);
    ASSERT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Jump"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsTag("Air"));
    Step(a, 0.05);
    // Halfway through the 0.1 s fade from 0 to 90 degrees.
    EXPECT_NEAR(BoneAngle(a), 45.f, 1.f);
    Step(a, 0.05);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Air"));
    EXPECT_NEAR(BoneAngle(a), 90.f, 1e-3);
    // Outside a fade there is no next state, and its info reads as hash 0.
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).shortNameHash, 0);

    // Jump lasts 0.5 s and is at 0.2: its exit time 1 comes 0.4 s later.
    int frames = StepUntil(a, 0.05, [&] { return a->IsInTransition(0); });
    // 0.4 s in steps of 0.05 s is 8 frames. The tolerance of one covers rounding right at the exit
    // time.
    EXPECT_NEAR(frames, 8, 1);
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Land"));
    // Four steps cover the 0.2 s fade and the fifth is spare. Land has then played about 0.25 s,
    // still short of its exit at 0.36 s, which the four steps after that pass.
    Step(a, 0.05, 5);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Land"));
    EXPECT_FALSE(a->IsInTransition(0));
    Step(a, 0.05, 4);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // In a fade the new state enters at the start and the old one exits at the end, so Jump.Enter
    // comes before Idle.Exit. The instant change from Land to Idle has no overlap and gives the
    // exit first.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Idle.Enter", "Jump.Enter", "Idle.Exit", "Land.Enter",
                                                 "Jump.Exit", "Land.Exit", "Idle.Enter"}));
}

TEST_F(StateMachine, LoopingNormalizedTimeCountsLoopsAndFollowsSpeeds) {
    Animator* a = MakeAnimated(JumpController());
    // Ten steps of 0.25 s in a looping 1 s clip give 2.5: the whole part counts finished loops and
    // is not wrapped away.
    Step(a, 0.25, 10);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f, 1e-4);
    // The animator's speed scales the step: 0.5 s at half speed adds 0.25. Speed 0 then holds the
    // time still however long the step is.
    a->speed = 0.5f;
    Step(a, 0.5);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.75f, 1e-4);
    a->speed = 0;
    Step(a, 1.0);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.75f, 1e-4);
}

TEST_F(StateMachine, SpeedParameterScalesAStateAndNegativePlaysBackward) {
    Animator* a = MakeAnimated(JumpController());
    a->SetTrigger("Jump");
    // Waiting for the fade into Land to end as well leaves Land alone in the layer, so the steps
    // below measure nothing but its own clock.
    StepUntil(a, 0.05,
              [&] { return a->GetCurrentAnimatorStateInfo(0).IsName("Land") && !a->IsInTransition(0); });
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Land"));
    // The time at which Land is caught depends on the step size, so the checks compare against
    // this start and not against fixed values.
    float t0 = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    a->SetFloat("PlaySpeed", 0.5f);
    Step(a, 0.04);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime - t0, 0.05f, 1e-4);  // 0.02 s of 0.4
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).speedMultiplier, 0.5f);
    a->SetFloat("PlaySpeed", -1.f);
    Step(a, 0.04);
    // 0.04 s backward is -0.1 of the 0.4 s clip. Added to the 0.05 gained before, that ends 0.05
    // below t0.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime - t0, -0.05f, 1e-4);
}

TEST_F(StateMachine, AnyStateTransitionCutsInButDoesNotRestartItself) {
    Animator* a = MakeAnimated(JumpController());
    a->SetTrigger("Jump");
    Step(a, 0.05);
    ASSERT_TRUE(a->IsInTransition(0));
    a->SetTrigger("Die");
    Step(a, 0.02);  // early in the fade: Idle still weighs more and is the one cut from
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
    Step(a, 0.3);
    float t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // The trigger is set again while Dead is already current. A restart would put the time back
    // near 0, but it must simply run on by 0.1.
    a->SetTrigger("Die");
    Step(a, 0.1);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, t + 0.1f, 1e-4);
    // Both the fading-in Jump and Idle left with their exits.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Idle.Enter", "Jump.Enter", "Jump.Exit", "Idle.Exit"}));
}

TEST_F(StateMachine, InterruptionSourceDecidesWhoMayCutAFade) {
    for (auto source : {TransitionInterruptionSource::None, TransitionInterruptionSource::Source,
                        TransitionInterruptionSource::Destination}) {
        // Each setting gets a fresh world, so the animator of the previous round is gone.
        World::Reset();
        auto c = std::make_shared<AnimatorController>("Cut");
        c->AddBool("Back").AddBool("On");
        auto& base = c->AddLayer("Base Layer");
        base.AddState("A", MarkerClip("A", 1, true));
        base.AddState("B", MarkerClip("B", 1, true));
        base.AddState("C", MarkerClip("C", 1, true));
        // The 1 s fade is far longer than the two 0.1 s steps, so it cannot end by itself before
        // the check.
        base.State("A").AddTransition("B").If("On").Duration(1.f).Interruption(source);
        // Both ends of the fade have the same instant way to C. Source can therefore cut through
        // A's transition and Destination through B's, while None must ignore both and let the fade
        // go on.
        base.State("A").AddTransition("C").If("Back").Duration(0.f);
        base.State("B").AddTransition("C").If("Back").Duration(0.f);
        Animator* a = MakeAnimated(c);
        a->SetBool("On", true);
        Step(a, 0.1);
        ASSERT_TRUE(a->IsInTransition(0));
        a->SetBool("Back", true);
        Step(a, 0.1);
        bool cut = source != TransitionInterruptionSource::None;
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).IsName("C"), cut) << static_cast<int>(source);
        EXPECT_EQ(a->IsInTransition(0), !cut);
    }
}

// Restarts its animator from inside its own enter notification, then uses its own members.
class SelfRebinder : public StateMachineBehaviour {
public:
    // The count is raised as it is tested: the first enter sees 0 and rebinds, the second sees 1
    // and returns. Without this guard each rebind would lead to another enter and another rebind.
    void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override {
        ++enters;
        if (rebinds++ > 0) return;
        a.Rebind();
        // Writes a member after Rebind has replaced the instances, which is only valid if the
        // animator keeps this one alive until the call returns.
        note = "after rebind";
    }
    // Static because a rebind makes new instances: a count held by the instance would start at 0
    // again and never stop the rebinding.
    static inline int rebinds = 0;
    int enters = 0;
    std::string note;
};

TEST_F(StateMachine, ABehaviourMayRebindItsAnimatorFromItsOwnCallback) {
    auto c = std::make_shared<AnimatorController>("Rebinding");
    c->AddTrigger("Go");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("A", MarkerClip("A", 1, true)).AddBehaviour<SelfRebinder>();
    // The static count would otherwise carry over when the test is repeated in the same process.
    SelfRebinder::rebinds = 0;
    Animator* a = MakeAnimated(c);
    Step(a, 0.05);
    // The rebind made new instances; the old one lived through its call.
    auto* fresh = a->GetBehaviour<SelfRebinder>();
    ASSERT_NE(fresh, nullptr);
    // The new instance has not been entered yet. Rebind only resets the machine, and the next step
    // enters the start state again.
    EXPECT_EQ(fresh->enters, 0);
    Step(a, 0.05);
    EXPECT_EQ(fresh->enters, 1);
    EXPECT_EQ(SelfRebinder::rebinds, 2);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
}

TEST_F(StateMachine, UpdatesReachBothStatesOfAFade) {
    Animator* a = MakeAnimated(JumpController());
    a->SetTrigger("Jump");
    // Three steps of 0.02 s stay within the 0.1 s fade, so Idle is still fading out at the last of
    // them.
    Step(a, 0.02, 3);
    EXPECT_TRUE(a->IsInTransition(0));
    // The first Recorder is Idle's: updated on every frame, also while fading out.
    auto* idle = a->GetBehaviour<Recorder>();
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->updates, 3);
}

TEST_F(StateMachine, BehavioursAreToldInALayerOfManyStatesAsInASmallOne) {
    // Behaviours on the first state, the 64th and the 70th, none between.
    auto c = std::make_shared<AnimatorController>("Many");
    c->AddTrigger("Go");
    auto& base = c->AddLayer("Base Layer");
    for (int i = 0; i < 70; ++i) {
        const std::string name = i == 0 ? "Start" : i == 63 ? "Edge" : i == 69 ? "Far" : "Filler" + std::to_string(i);
        // The index doubles as the pose angle, so the bone's pitch names the current state.
        auto& state = base.AddState(name, MarkerClip(name, 1, true, static_cast<float>(i)));
        if (i == 0 || i == 63 || i == 69) state.AddBehaviour<Recorder>(name);
    }
    // The hops go through the neighbours on both sides of index 63, so Edge is entered from the
    // state before it and left for the state after it. All hops share one trigger, which each hop
    // uses up, so every step moves exactly one state on.
    base.State("Start").AddTransition("Filler62").If("Go").Duration(0.f);
    base.State("Filler62").AddTransition("Edge").If("Go").Duration(0.f);
    base.State("Edge").AddTransition("Filler64").If("Go").Duration(0.f);
    base.State("Filler64").AddTransition("Far").If("Go").Duration(0.f);
    Animator* a = MakeAnimated(c);
    Step(a, 0.02);
    for (int hop = 0; hop < 4; ++hop) {
        a->SetTrigger("Go");
        Step(a, 0.02);
    }
    // The fillers have no behaviour and leave no trace. Far is still current at the end, so it has
    // no exit.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Start.Enter", "Start.Exit", "Edge.Enter", "Edge.Exit", "Far.Enter"}));
    EXPECT_NEAR(BoneAngle(a), 69.f, 1e-3f);
}

TEST_F(StateMachine, LayerWeightAndMaskLimitWhatAnUpperLayerDrives) {
    auto c = std::make_shared<AnimatorController>("Layers");
    auto& base = c->AddLayer("Base Layer");
    base.AddState(
        "Pose",
        ClipBuilder("Pose").Key(0, "Arm", math::Euler(0, 0, 0)).Key(0, "Leg", math::Euler(0, 0, 0)).Build());
    // The mask lets this layer drive Arm only, although its clip also has a key for Leg.
    auto& upper = c->AddLayer("Upper").Mask({"Arm"});
    upper.AddState("Raise", ClipBuilder("Raise")
                                .Key(0, "Arm", math::Euler(80, 0, 0))
                                .Key(0, "Leg", math::Euler(80, 0, 0))
                                .Build());
    // The hierarchy is built by hand because the clips need two bones, whose object names must
    // match the names in the clips.
    auto* root = GameObject::Create("Body");
    GameObject::Create("Arm", &root->transform());
    GameObject::Create("Leg", &root->transform());
    auto* a = root->AddComponent<Animator>(c);
    ASSERT_EQ(a->GetLayerIndex("Upper"), 1);
    a->SetLayerWeight(1, 0.5f);
    Step(a, 0.02);
    // Half the weight between the base pose of 0 and the upper 80 degrees gives 40 for Arm, while
    // the masked Leg keeps the base pose.
    EXPECT_NEAR(Pitch(a->FindBone("Arm")->LocalRotation()), 40.f, 1e-2);
    EXPECT_NEAR(Pitch(a->FindBone("Leg")->LocalRotation()), 0.f, 1e-2);
    a->SetLayerWeight(0, 0.f);  // the base layer stays at full weight
    EXPECT_EQ(a->GetLayerWeight(0), 1.f);
}

TEST_F(StateMachine, RebindAndControllerSwapRestartWithDefaults) {
    Animator* a = MakeAnimated(JumpController());
    a->SetTrigger("Jump");
    a->SetFloat("PlaySpeed", 3.f);
    // Five steps take the machine through the fade into Jump, so Rebind has a state, a parameter
    // and a pose to undo.
    Step(a, 0.05, 5);
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    a->Rebind();
    EXPECT_EQ(a->GetFloat("PlaySpeed"), 1.f);
    EXPECT_FALSE(a->GetBool("Jump"));
    // The bones are back in their rest pose until the next evaluation.
    EXPECT_NEAR(BoneAngle(a), 0.f, 1e-3);
    Step(a, 0.05);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    auto other = std::make_shared<AnimatorController>("Other");
    other->AddLayer("Base Layer").AddState("Only", MarkerClip("Only", 1, true, 33));
    a->SetController(other);
    // Parameters come from the controller, so those of the old one vanish with the swap.
    EXPECT_FALSE(a->HasParameter(Animator::StringToHash("PlaySpeed")));
    Step(a, 0.05);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Only"));
    EXPECT_NEAR(BoneAngle(a), 33.f, 1e-3);
}

TEST_F(StateMachine, BonesDestroyedByAModelSwapAreSkippedAndRebindFindsTheNewOnes) {
    auto* root = GameObject::Create("Body");
    auto* hips = GameObject::Create("mixamorig:Hips", &root->transform());
    GameObject::Create("Bone", &hips->transform());
    auto* a = root->AddComponent<Animator>(JumpController());
    Step(a, 0.05);
    ASSERT_NE(a->GetBoneTransform(HumanBodyBones::Hips), nullptr);
    // Bone is a child of the hips and goes with them, so the animator loses both objects it was
    // posing.
    World::Get().DestroyImmediate(hips);
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Hips), nullptr);
    EXPECT_EQ(a->FindBone("Bone"), nullptr);
    Step(a, 0.05);  // nothing left to pose, and nothing touched
    auto* swapped = GameObject::Create("mixamorig:Hips", &root->transform());
    auto* bone = GameObject::Create("Bone", &swapped->transform());
    // The new objects carry the old names but are found only once Rebind searches the hierarchy
    // again.
    a->Rebind();
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Hips), &swapped->transform());
    a->SetTrigger("Jump");
    Step(a, 0.05, 4);
    EXPECT_NEAR(Pitch(bone->transform().LocalRotation()), 90.f, 1e-3);
}

TEST_F(StateMachine, TheSystemEvaluatesOnlyEnabledAnimatorsEachFrame) {
    Animator* a = MakeAnimated(JumpController());
    // Here the world's frame drives the animator through its system, not a direct Evaluate as in
    // the other tests.
    World::Get().Frame(0.1);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4);
    a->SetEnabled(false);
    World::Get().Frame(0.1);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4);
    // Time missed while disabled is not made up: the clock goes on from 0.1 to 0.2.
    a->SetEnabled(true);
    World::Get().Frame(0.1);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4);
    a->gameObject().SetActive(false);
    World::Get().Frame(0.1);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4);
}

}  // namespace
