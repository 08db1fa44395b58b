// The obstacle search on a jump press: low and medium tops are vaulted, a high wall is jumped at,
// and the classification of tops with and without headroom.
#include "engine/anim/Animator.h"
#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "tests/player/climb/ClimbFixture.h"

#include <cmath>

namespace climbtest {
namespace {

using CharacterController::ObstacleHelper;
using CharacterController::ObstacleType;

// Sets static boxes in front of the hero and checks what the obstacle search makes of them. Some
// tests go the whole way, from a held jump through simulated frames to the animation state, the
// velocity and where the body ends up. Others hand ObstacleHelper bare heights, or a start point
// and a direction, and look only at the returned type. Boxes stay where they were put, so a test
// that tries several layouts runs TearDown and SetUp between them.
class Obstacles : public ClimbFixture {};

TEST_F(Obstacles, BoxesTwoUnitsAheadGiveTheClimbTriggersOrAJump) {
    struct Case {
        float height;
        ObstacleType type;
        AnimState state;
        // Null marks the case that jumps, and so picks which velocity check runs.
        const char* trigger;
    };
    for (const Case& k : {Case{0.9f, ObstacleType::ObstacleLow, AnimState::Obstacle, "ClimbLow"},
                          Case{1.2f, ObstacleType::ObstacleMedium, AnimState::Obstacle, "ClimbMedium"},
                          Case{2.0f, ObstacleType::ObstacleHigh, AnimState::Jump, nullptr}}) {
        SCOPED_TRACE(k.height);
        // Without this the previous case's box would still stand in the way of the next one.
        TearDown();
        SetUp();
        // Centred at half its height, the box stands on y 0 with its top at k.height. Its depth of
        // 1 around z 2.5 puts the near face at z 2, hence the distance expected below.
        Box({0, k.height * 0.5f, 2.5f}, {3, k.height, 1});
        Spawn();
        Hold(0, true);
        Frames(2);
        Hold(0);
        EXPECT_EQ(c->CurrentObstacle().Type, k.type);
        EXPECT_NEAR(c->CurrentObstacle().WallPoint.y, k.height, 0.01f);
        EXPECT_NEAR(c->CurrentObstacle().Distance, 2.f, 0.05f);
        EXPECT_EQ(c->CurAnimState(), k.state);
        if (k.trigger) {
            EXPECT_EQ(c->ClimbTriggerHash(), engine::Animator::StringToHash(k.trigger));
            EXPECT_LT(c->Body()->Velocity().y, 1.f) << "a vault carries no jump velocity";
        } else {
            EXPECT_GT(c->WorkingVelocity().y, 5.f) << "the high wall is jumped at";
        }
    }
}

TEST_F(Obstacles, AVaultCarriesTheBodyOntoTheTopAndGivesItBack) {
    Box({0, 0.45f, 2.5f}, {3, 0.9f, 1});
    Spawn();
    Hold(0, true);
    Frames(2);
    Hold(0);
    ASSERT_EQ(c->CurAnimState(), AnimState::Obstacle);
    Frames(60 * 4);
    EXPECT_EQ(c->CurAnimState(), AnimState::Move);
    EXPECT_TRUE(c->Capsule()->Enabled()) << "the collider comes back after the vault";
    // Gravity may still be off while the body stands on something, so either one will do.
    EXPECT_TRUE(c->Body()->UseGravity() || c->OnGround());
    EXPECT_GT(Position().y, 0.8f);
    EXPECT_GT(Position().z, 1.9f);
}

TEST_F(Obstacles, ClassesByHeightAndHeadroom) {
    struct Case {
        float height, headroom;
        ObstacleType type;
    };
    // An infinite headroom means nothing overhead. A top below the feet still counts as low, and
    // 3.2 is too high even to jump at. The last two cases share a height, so only the headroom
    // decides: 1.5 rejects the top and 2.5 accepts it.
    for (const Case& k : {Case{0.9f, INFINITY, ObstacleType::ObstacleLow},
                          Case{-0.5f, INFINITY, ObstacleType::ObstacleLow},
                          Case{1.2f, INFINITY, ObstacleType::ObstacleMedium},
                          Case{2.f, INFINITY, ObstacleType::ObstacleHigh},
                          Case{3.2f, INFINITY, ObstacleType::None},
                          Case{0.9f, 1.5f, ObstacleType::None},
                          Case{0.9f, 2.5f, ObstacleType::ObstacleLow}}) {
        SCOPED_TRACE(k.height);
        EXPECT_EQ(ObstacleHelper::Classify(k.height, k.headroom), k.type);
    }
}

TEST_F(Obstacles, ACeilingOverTheTopOrASlopeIsNoObstacle) {
    // The same low box is vaulted in the test above, so None can come only from the ceiling.
    Box({0, 0.45f, 2.5f}, {3, 0.9f, 1});
    Box({0, 0.9f + 1.5f + 0.5f, 2.5f}, {3, 1.f, 1});  // its underside 1.5 above the top
    EXPECT_EQ(ObstacleHelper::FindObstacle({0, 0, 0}, {0, 0, 1}, 3, 3, ~0u).Type, ObstacleType::None);

    TearDown();
    SetUp();
    // A ramp whose face normal points 0.3 up is walked, not vaulted.
    auto* ramp = engine::GameObject::Create("Ramp");
    ramp->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
    // Leaning an upright face by the angle whose sine is 0.3, about 17.5 degrees, gives its normal
    // a y of 0.3. The factor turns radians into degrees.
    const float tilt = std::asin(0.3f) * 57.29578f;
    ramp->transform().SetPositionAndRotation({0, 0, 3}, engine::math::Euler(tilt, 0, 0));
    ramp->AddComponent<engine::BoxCollider>(Vec3{3, 2, 2});
    engine::RaycastHit face;
    ASSERT_TRUE(engine::Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, &face, 3));
    // A normal pointing down means the face leans over the hero, so the ramp is turned the other
    // way. The ray is then cast again, because face still holds the old hit.
    if (face.normal.y < 0) ramp->transform().SetRotation(engine::math::Euler(-tilt, 0, 0));
    ASSERT_TRUE(engine::Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, &face, 3));
    ASSERT_NEAR(face.normal.y, 0.3f, 0.01f);
    EXPECT_EQ(ObstacleHelper::FindObstacle({0, 0, 0}, {0, 0, 1}, 3, 3, ~0u).Type, ObstacleType::None);
}

TEST_F(Obstacles, AimingVaultsButNeverJumps) {
    Spawn();
    AttackState aim;
    aim.Aim = true;
    AnimationController::Input in;
    in.jump = true;
    in.attackState = &aim;
    c->Move(in);
    EXPECT_EQ(c->CurAnimState(), AnimState::MoveAim);
    EXPECT_LT(c->WorkingVelocity().y, 1.f) << "no jump while aiming";

    Box({0, 0.45f, 2.5f}, {3, 0.9f, 1});
    Frames(2);
    // The input still holds both jump and aim, so it is the box that makes the difference.
    c->Move(in);
    EXPECT_EQ(c->CurAnimState(), AnimState::Obstacle);
}

}  // namespace
}  // namespace climbtest
