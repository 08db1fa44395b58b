// Wall climbing on real physics: capture in the air against a wall, climbing up and over the top
// edge, the jump off the wall without an immediate recapture, and the sensors' rule on its own.
#include "engine/math/Vector.h"
#include "player/ClimbingSensors.h"
#include "tests/player/climb/ClimbFixture.h"

namespace climbtest {
namespace {

using CharacterController::ClimbingSensors;

class WallClimb : public ClimbFixture {
protected:
    // Jumps at a wall one unit ahead, pushing on; true when captured within two seconds.
    bool JumpAtTheWall(float wallHeight) {
        Box({0, wallHeight * 0.5f, 1.3f + 1.f}, {6, wallHeight, 2});
        Frames(2);
        Hold(1, true);
        Frames(2);
        for (int i = 0; i < 120; ++i) {
            Hold(1);
            Frames(1);
            if (c->IsWallClimbing()) return true;
        }
        return false;
    }
};

TEST_F(WallClimb, CapturedOnTheFirstAirborneStepWithBothRaysHitting) {
    Spawn();
    Box({0, 5, 2.3f}, {6, 10, 2});
    Frames(2);
    Hold(1, true);
    Frames(2);
    bool sawWallWhileFree = false;
    for (int i = 0; i < 120 && !c->IsWallClimbing(); ++i) {
        Hold(1);
        Frames(1);
        sawWallWhileFree = sawWallWhileFree || (c->hasWall() && !c->IsWallClimbing());
    }
    ASSERT_TRUE(c->IsWallClimbing());
    EXPECT_FALSE(sawWallWhileFree) << "the step that sees the wall captures";
    EXPECT_EQ(c->Climbs(), 1);
    EXPECT_FALSE(c->Body()->UseGravity());
    // Pushing on climbs up.
    const float y = Position().y;
    for (int i = 0; i < 60; ++i) {
        Hold(1);
        Frames(1);
    }
    EXPECT_TRUE(c->IsWallClimbing());
    EXPECT_GT(Position().y, y + 1.f);
}

TEST_F(WallClimb, WithoutTheAbilityNothingHappens) {
    Spawn(false);
    EXPECT_FALSE(JumpAtTheWall(10));
}

TEST_F(WallClimb, JumpOffPushesAwayAndNoRecaptureWithinASecond) {
    Spawn();
    ASSERT_TRUE(JumpAtTheWall(10));
    for (int i = 0; i < 30; ++i) {
        Hold(1);
        Frames(1);
    }
    ASSERT_GT(engine::math::SqrMagnitude(c->GetWallNormal()), 0.5f);
    const Vec3 normal = c->GetWallNormal();
    EXPECT_LT(normal.z, -0.9f) << "the wall faces the hero";
    const float yawBefore = c->Body()->transform().Forward().z;
    Hold(0, true);
    Frames(2);
    Hold(0);
    Frames(1);
    EXPECT_FALSE(c->IsWallClimbing());
    const Vec3 v = c->Body()->Velocity();
    EXPECT_NEAR(engine::math::Dot(v, normal), 500.f / 70.f, 1.5f) << "an impulse of 500 on 70 kg";
    EXPECT_GT(yawBefore, 0.9f);
    EXPECT_LT(c->Body()->transform().Forward().z, -0.7f) << "turned away from the wall";
    // Pushed straight back at the wall, it is not caught again within the second.
    bool recaptured = false;
    for (int i = 0; i < 50; ++i) {
        c->Body()->SetPosition({0, Position().y, 0.9f});
        c->Body()->SetRotation(engine::kIdentity);
        Hold(1);
        Frames(1);
        recaptured = recaptured || c->IsWallClimbing();
    }
    EXPECT_FALSE(recaptured);
}

TEST_F(WallClimb, ReachingTheTopEdgeLiftsOverItOnce) {
    Spawn();
    ASSERT_TRUE(JumpAtTheWall(4));
    int lifts = 0;
    bool was = false;
    for (int i = 0; i < 60 * 4; ++i) {
        Hold(lifts ? 0.f : 1.f);  // once over the edge, stand still on the roof
        Frames(1);
        if (c->IsLiftingOverTheTop() && !was) ++lifts;
        was = c->IsLiftingOverTheTop();
    }
    EXPECT_EQ(lifts, 1);
    EXPECT_GT(Position().y, 3.9f) << "standing on the roof";
    EXPECT_GT(Position().z, 1.3f);
    EXPECT_FALSE(c->IsWallClimbing());
}

TEST(ClimbingSensorsRule, BridgesGapsForgetsOldSightingsAndStaysQuietWhenOff) {
    ClimbingSensors s;
    s.maxNoWallTick = 2;
    double t = 1.0;
    auto step = [&](bool top, bool bottom) {
        t += 0.02;
        return s.Evaluate(top, bottom, t);
    };
    EXPECT_TRUE(step(true, true).wall);
    EXPECT_TRUE(step(false, true).wall) << "a window is bridged";
    EXPECT_TRUE(step(false, false).wall);
    EXPECT_FALSE(step(false, false).wall) << "the gap outlasts the allowance";
    EXPECT_TRUE(step(true, true).wall);
    // Seen again, the allowance is whole again: a tall wall with many windows holds.
    EXPECT_TRUE(step(false, false).wall);
    EXPECT_TRUE(step(false, false).wall);
    EXPECT_TRUE(step(true, true).wall);
    EXPECT_TRUE(step(false, false).wall);
    EXPECT_TRUE(step(false, true).onTop);

    t += 1.0;  // a sighting older than half a second is forgotten
    EXPECT_FALSE(s.Evaluate(false, false, t).wall);
}

}  // namespace
}  // namespace climbtest
