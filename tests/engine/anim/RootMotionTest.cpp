// Root motion: the root curve's deltas, handed to an OnAnimatorMove hook instead of moving the
// object, or applied by the animator.
#include "AnimTestRig.h"

#include <glm/geometric.hpp>

using namespace engine;
using namespace animtest;

namespace {

class MoveHook : public Behaviour {
public:
    void OnAnimatorMove() override {
        auto* a = GetComponent<Animator>();
        ++calls;
        total += a->deltaPosition();
        lastVelocity = a->velocity();
        lastRootRotation = a->rootRotation();
    }
    int calls = 0;
    Vec3 total{0.f};
    Vec3 lastVelocity{0.f};
    Quat lastRootRotation{1.f, 0.f, 0.f, 0.f};
};

class Bystander : public Behaviour {};

// "Walk" moves forward at 1.5 m/s; "Turn" turns right at 90 degrees per second in place.
std::shared_ptr<AnimatorController> WalkController() {
    auto c = std::make_shared<AnimatorController>("Walk");
    c->AddFloat("Turn");
    auto& base = c->AddLayer("Base Layer");
    auto walk =
        ClipBuilder("Walk").Length(0.8).Loop().Key(0, "Bone", kIdentity).RootMotion({0, 0, 1.5f}).Build();
    auto turn =
        ClipBuilder("Turn").Length(1.0).Loop().Key(0, "Bone", kIdentity).RootMotion({0, 0, 0}, 90.f).Build();
    base.AddState("Move", BlendTree::Simple1D("Turn").Add(0, walk).Add(1, turn));
    return c;
}

class RootMotion : public AnimTest {};

TEST_F(RootMotion, AppliedByTheAnimatorAtTheClipsSpeedAcrossLoops) {
    Animator* a = MakeAnimated(WalkController());
    a->gameObject().AddComponent<Bystander>();  // a behaviour without the hook changes nothing
    a->applyRootMotion = true;
    a->transform().SetRotation(math::Euler(0, 90, 0));  // facing +X
    for (int i = 0; i < 120; ++i) a->Evaluate(1.0 / 60);
    EXPECT_NEAR(a->transform().Position().x, 3.f, 1e-3);
    EXPECT_NEAR(a->transform().Position().z, 0.f, 1e-3);
    EXPECT_NEAR(a->velocity().x, 1.5f, 1e-3);
}

TEST_F(RootMotion, OffLeavesTheObjectWhereItIs) {
    Animator* a = MakeAnimated(WalkController());
    for (int i = 0; i < 30; ++i) a->Evaluate(1.0 / 60);
    EXPECT_EQ(a->transform().Position(), Vec3(0.f));
    EXPECT_NEAR(glm::length(a->deltaPosition()), 1.5f / 60, 1e-4);
}

TEST_F(RootMotion, AHookReceivesTheDeltasInsteadOfTheObjectMoving) {
    Animator* a = MakeAnimated(WalkController());
    auto* hook = a->gameObject().AddComponent<MoveHook>();
    a->applyRootMotion = true;
    for (int i = 0; i < 60; ++i) a->Evaluate(1.0 / 60);
    EXPECT_EQ(hook->calls, 60);
    EXPECT_EQ(a->transform().Position(), Vec3(0.f));
    EXPECT_NEAR(hook->total.z, 1.5f, 1e-3);
    EXPECT_NEAR(hook->lastVelocity.z, 1.5f, 1e-3);
    // The hook can still ask for the default.
    a->ApplyBuiltinRootMotion();
    EXPECT_NEAR(a->transform().Position().z, 1.5f / 60, 1e-4);
}

TEST_F(RootMotion, TurnsAboutTheBodysUpAndRootRotationIsTheTurnedPose) {
    Animator* a = MakeAnimated(WalkController());
    auto* hook = a->gameObject().AddComponent<MoveHook>();
    a->SetFloat("Turn", 1.f);
    a->transform().SetRotation(math::Euler(0, 30, 0));
    a->Evaluate(0.5);
    EXPECT_NEAR(math::EulerAngles(hook->lastRootRotation).y, 75.f, 1e-2);
    EXPECT_NEAR(math::Angle(a->deltaRotation() * a->transform().Rotation(), hook->lastRootRotation), 0.f,
                1e-2);
    // Halfway between walking and turning the children share one clock of 0.9 s, so in 0.4 s
    // the walk covers 0.4 / 0.9 of its 0.8 s cycle, at half weight.
    a->SetFloat("Turn", 0.5f);
    hook->total = Vec3(0.f);
    a->Evaluate(0.4);
    EXPECT_NEAR(glm::length(hook->total), 0.5f * 1.5f * 0.8f * (0.4f / 0.9f), 1e-3);
}

TEST_F(RootMotion, AChildLeavingTheBlendAndComingBackMovesOnlyWhileItWeighs) {
    // Walking, then turning in place (the walk out of the blend while the clock runs on), then
    // walking again: only the walking steps move the body, each by its own step.
    Animator* a = MakeAnimated(WalkController());
    auto* hook = a->gameObject().AddComponent<MoveHook>();
    for (float turn : {0.f, 1.f, 0.f, 1.f, 0.f}) {
        a->SetFloat("Turn", turn);
        for (int i = 0; i < 20; ++i) a->Evaluate(1.0 / 60);
    }
    EXPECT_NEAR(hook->total.z, 1.5f * 60 / 60.f, 1e-3);
    EXPECT_NEAR(hook->total.x, 0.f, 1e-4);
}

TEST_F(RootMotion, InstantTransitionsLoseNoStep) {
    // Two looping 0.5 s cycles at 2 m/s hand over to each other without a fade after each cycle:
    // the step that crosses the end still moves the body by all of its length.
    auto c = std::make_shared<AnimatorController>("Relay");
    auto& base = c->AddLayer("Base Layer");
    for (const char* n : {"A", "B"})
        base.AddState(
            n, ClipBuilder(n).Length(0.5).Loop().Key(0, "Bone", kIdentity).RootMotion({0, 0, 2.f}).Build());
    base.State("A").AddTransition("B").ExitTime(1.f).Duration(0);
    base.State("B").AddTransition("A").ExitTime(1.f).Duration(0);
    Animator* a = MakeAnimated(c);
    a->applyRootMotion = true;
    for (int i = 0; i < 100; ++i) a->Evaluate(0.03);
    EXPECT_NEAR(a->transform().Position().z, 2.f * 3.f, 1e-3);
}

}  // namespace
