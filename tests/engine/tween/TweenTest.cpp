// Tweens over frames: loops and ping-pong, delays, clocks, callbacks, targets going away and
// bodies moved kinematically.
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"

#ifdef HEROCITY_TWEEN_PHYSICS
#include "engine/physics/Rigidbody.h"
#endif

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Drives tweens by stepping the whole world in quarter-second frames and reading the target's
// transform after them. SetUp gives every test a fresh world with one object at the origin, and
// TearDown clears the shared clock and world again. A tween is set up through chained calls before
// the first frame, and then the frames alone advance it. Expected values follow from elapsed time
// over duration, put through the ease.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        go = GameObject::Create("Mover");
    }
    // The time scale is global, so a test that pauses the game must not leave later ones paused.
    void TearDown() override {
        Time::SetTimeScale(1.0);
        World::Reset();
    }
    // A quarter second is exact in binary, so four frames add up to exactly 1 s and the ends of
    // tweens fall on a frame.
    static void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) World::Get().Frame(dt);
    }
    float X() const { return go->transform().LocalPosition().x; }

    GameObject* go = nullptr;
};

TEST_F(TweenTest, PingPongGoesThereAndBackOnceForTwoLoops) {
    // Two ping-pong loops are one trip out and one back, 2 s in total, so the object ends where it
    // began and not at the target.
    Tween::MoveLocal(*go, {10, 0, 0}, 1.f).SetLoops(2, LoopType::PingPong);
    // x after each quarter second: out in the first play, back in the second, then at rest.
    const float expected[] = {2.5f, 5.f, 7.5f, 10.f, 7.5f, 5.f, 2.5f, 0.f, 0.f, 0.f};
    for (float x : expected) {
        Frames(1);
        EXPECT_NEAR(X(), x, 1e-4f) << "at " << Time::Now() << " s";
    }
    // A finished tween leaves the system by itself.
    EXPECT_EQ(TweenSystem::Get().Count(), 0u);
}

TEST_F(TweenTest, EndlessPingPongKeepsTurningAndLoopRestartsFromTheStart) {
    GameObject* other = GameObject::Create("Looper");
    // A loop count of -1 never runs out.
    Tween::MoveLocal(*go, {10, 0, 0}, 1.f).SetLoops(-1, LoopType::PingPong);
    Tween::MoveLocal(*other, {10, 0, 0}, 1.f).SetLoops(-1, LoopType::Loop);
    // The ping-pong's third play runs outward like its first, so 0.25 s into it both objects stand
    // at 2.5.
    Frames(9);  // 2.25 s: the third play (outward again), and the third loop
    EXPECT_NEAR(X(), 2.5f, 1e-4f);
    EXPECT_NEAR(other->transform().LocalPosition().x, 2.5f, 1e-4f);
    // The fourth play runs backward: a quarter of the way back from 10 is 7.5.
    Frames(4);  // 3.25 s: coming back
    EXPECT_NEAR(X(), 7.5f, 1e-4f);
    EXPECT_EQ(TweenSystem::Get().Count(), 2u);
}

TEST_F(TweenTest, RealTimeTweensRunWhilePausedAndGameTimeTweensHold) {
    GameObject* real = GameObject::Create("Real");
    Tween::MoveLocal(*go, {10, 0, 0}, 1.f);
    Tween::MoveLocal(*real, {10, 0, 0}, 1.f).SetTime(TweenTime::Real);
    // With the scale at 0 the two frames add 0.5 s of real time and no game time.
    Time::SetTimeScale(0.0);
    Frames(2);
    EXPECT_NEAR(X(), 0.f, 1e-6f);
    EXPECT_NEAR(real->transform().LocalPosition().x, 5.f, 1e-4f);
    // Game time picks up where it stopped: go gets its first 0.5 s and reaches 5, while the
    // real-time tween completes its second.
    Time::SetTimeScale(1.0);
    Frames(2);
    EXPECT_NEAR(X(), 5.f, 1e-4f);
    EXPECT_NEAR(real->transform().LocalPosition().x, 10.f, 1e-4f);
}

TEST_F(TweenTest, DelayThenStartAndFinishCallbacksOnce) {
    int starts = 0, finishes = 0;
    // Starting at 1 rather than 0 shows that the tween begins from the object's current position.
    go->transform().SetLocalPosition({1, 0, 0});
    Tween::MoveLocal(*go, {3, 0, 0}, 0.5f)
        .SetDelay(0.5f)
        .SetEase(Ease::InQuad)
        .OnStart([&] { ++starts; })
        .OnComplete([&] {
            ++finishes;
            EXPECT_NEAR(X(), 3.f, 1e-6f);  // the end value is in place when it runs
        });
    Frames(1);
    EXPECT_EQ(starts, 0);
    EXPECT_NEAR(X(), 1.f, 1e-6f);
    // 0.75 s have passed, less the 0.5 s delay, which is half of the 0.5 s duration. The eased
    // quarter of the way from 1 to 3 gives 1.5.
    Frames(2);  // 0.25 s into the tween: InQuad(0.5) = 0.25
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(X(), 1.5f, 1e-4f);
    // The tween ends on the first of these frames; the other five would expose a callback that
    // fires again.
    Frames(6);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(finishes, 1);
}

TEST_F(TweenTest, FromOverridesTheCurrentValue) {
    go->transform().SetLocalPosition({100, 0, 0});
    // Halfway from 0 to 4 is 2; starting from the current 100 would give 52.
    Tween::MoveLocal(*go, {4, 0, 0}, 1.f).From({0, 0, 0});
    Frames(2);
    EXPECT_NEAR(X(), 2.f, 1e-4f);
}

TEST_F(TweenTest, KilledOrOrphanedTweensStopWithoutFinishing) {
    int finishes = 0;
    GameObject* doomed = GameObject::Create("Doomed");
    const Tween::Id id = Tween::MoveLocal(*go, {10, 0, 0}, 1.f).OnComplete([&] { ++finishes; }).GetId();
    Tween::MoveLocal(*doomed, {10, 0, 0}, 1.f).OnComplete([&] { ++finishes; });
    Frames(1);
    EXPECT_TRUE(Tween::IsActive(id));
    EXPECT_TRUE(Tween::IsTweening(*doomed));
    // Killing leaves the object where the first frame put it, at 2.5, neither rewound nor moved to
    // its end.
    Tween::Kill(id);
    World::Get().Destroy(doomed);
    // Two more seconds, well past the 1 s both tweens would have needed.
    Frames(8);
    EXPECT_EQ(finishes, 0);
    EXPECT_NEAR(X(), 2.5f, 1e-4f);
    EXPECT_EQ(TweenSystem::Get().Count(), 0u);
}

TEST_F(TweenTest, CallbacksMayChainTheNextTween) {
    // The callback adds a tween while the finished one is still being handled, so the system must
    // allow its list to grow at that moment.
    Tween::MoveLocal(*go, {4, 0, 0}, 0.5f).OnComplete([&] { Tween::MoveLocal(*go, {0, 0, 0}, 0.5f); });
    Frames(2);
    EXPECT_NEAR(X(), 4.f, 1e-4f);
    Frames(1);  // the chained tween starts advancing the frame after it was made
    EXPECT_NEAR(X(), 2.f, 1e-4f);
}

TEST_F(TweenTest, RotateScaleAndWorldMoveReachTheirTargets) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({0, 10, 0});
    // Passing false keeps the local values, so the child lands at world (0, 10, 0) with a local y
    // of 0.
    go->transform().SetParent(&parent->transform(), false);
    Tween::Rotate(*go, {0, 90, 0}, 1.f);
    Tween::Scale(*go, {3, 3, 3}, 1.f);
    // The target is in world space. Taken as local, y would rise to 5 locally at half time instead
    // of staying 0.
    Tween::Move(*go, {4, 10, 0}, 1.f);
    Frames(2);
    EXPECT_NEAR(go->transform().EulerAngles().y, 45.f, 1e-3f);
    EXPECT_NEAR(go->transform().LocalScale().x, 2.f, 1e-4f);
    EXPECT_NEAR(go->transform().Position().x, 2.f, 1e-4f);
    EXPECT_NEAR(go->transform().Position().y, 10.f, 1e-4f);
    EXPECT_NEAR(go->transform().LocalPosition().y, 0.f, 1e-4f);
    Frames(2);
    EXPECT_NEAR(go->transform().EulerAngles().y, 90.f, 1e-3f);
}

TEST_F(TweenTest, UiRectanglesMoveByAnchoredPosition) {
    RectTransform* parent = RectTransform::Create("Panel");
    RectTransform* rt = RectTransform::Create("Badge", parent);
    rt->SetAnchoredPosition({0, -50});
    Tween::MoveAnchored(*rt, {100, 50}, 1.f).SetEase(Ease::InOutQuad);
    // InOutQuad passes 0.5 at half time, so (0, -50) to (100, 50) stands at (50, 0).
    Frames(2);
    EXPECT_NEAR(rt->AnchoredPosition().x, 50.f, 1e-4f);
    EXPECT_NEAR(rt->AnchoredPosition().y, 0.f, 1e-4f);
    EXPECT_NEAR(rt->transform().LocalPosition().x, 50.f, 1e-4f);  // the rectangle really moved
}

#ifdef HEROCITY_TWEEN_PHYSICS
TEST_F(TweenTest, ABodyMovesKinematicallyForTheTweenOnly) {
    auto* body = go->AddComponent<Rigidbody>();
    Tween::Move(*go, {0, 5, 0}, 1.f);
    // The body must be kinematic while the tween owns its position, or physics would move it as
    // well.
    Frames(2);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_NEAR(go->transform().Position().y, 2.5f, 0.05f);  // gravity does not pull it off its path
    // The tween's end hands the body back to physics, with the end position in place first.
    Frames(2);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_NEAR(go->transform().Position().y, 5.f, 1e-4f);
    Frames(1);  // dynamic again: it falls
    EXPECT_LT(go->transform().Position().y, 4.9f);
}
#endif

}  // namespace
