// Ride-on props on real physics: the offer when walking into one, the two-second mount, the ride
// along the facing, and the dismount that drops the prop behind the hero and restores the pose.
#include "engine/anim/Animator.h"
#include "engine/math/Vector.h"
#include "player/CharacterPropsController.h"
#include "player/PropPickUpDummy.h"
#include "tests/player/climb/ClimbFixture.h"

namespace climbtest {
namespace {

using Kind = Game::Enemy::HumanoidBehaiviour;

// Puts ride-on props in the hero's way and follows them from offer to mount, ride and dismount. A
// prop is a trigger the hero can walk into; once it is offered, PropHandles(true) starts the mount
// and PropHandles(false) ends it or the ride. The tests watch the riding flag, the animator's
// bools, the height of the model's rig and whether the world prop is active, which it is not while
// carried.
class Ride : public ClimbFixture {
protected:
    void SetUp() override {
        ClimbFixture::SetUp();
        Spawn();
        props = CharacterPropsController::instance;
        ASSERT_NE(props, nullptr);
        rig = hero->transform().Find("metarig");
        ASSERT_NE(rig, nullptr);
    }
    engine::GameObject* Lying(Kind kind, const Vec3& at) {
        auto* go = engine::GameObject::Create("Ride");
        go->SetLayer(engine::PhysicsLayer::IgnoreRaycast);
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>(Vec3{1.2f, 1.2f, 1.4f});
        // Lifts the box by half its height, so that it stands on the ground instead of reaching
        // below it.
        box->SetCenter({0, 0.6f, 0});
        box->SetIsTrigger(true);
        go->AddComponent<PropPickUpDummy>()->type = kind;
        return go;
    }
    bool AnimBool(const char* name) { return c->MainAnimator->GetBool(name); }
    // On the prop at the hero's feet, two seconds after the press.
    void Mount() {
        // Mounting takes the prop currently on offer, so there has to be one before the press.
        ASSERT_NE(props->DummyProp(), nullptr);
        props->PropHandles(true);
        Frames(60);
        EXPECT_FALSE(props->isSkating) << "still stepping on after a second";
        // 125 steps in all, just over two seconds.
        Frames(65);
        ASSERT_TRUE(props->isSkating);
    }
    CharacterPropsController* props = nullptr;
    engine::Transform* rig = nullptr;
};

TEST_F(Ride, WalkingPastAPropOffersItAndWalkingOnTakesTheOfferAway) {
    Lying(Kind::SkateBoard, {0, 0, 3});
    // The offer comes at the trigger's edge, near 2.3 and not 3, so the loop stops at the first
    // sign of it, or after two seconds.
    for (int i = 0; i < 120 && !props->DummyProp(); ++i) {
        Hold(1);
        Frames(1);
    }
    EXPECT_NE(props->DummyProp(), nullptr);
    EXPECT_EQ(props->behaviour, Kind::SkateBoard);
    for (int i = 0; i < 180 && props->DummyProp(); ++i) {
        Hold(1);
        Frames(1);
    }
    EXPECT_EQ(props->DummyProp(), nullptr);
}

TEST_F(Ride, MountRideAndDismountForEachKind) {
    const struct {
        Kind kind;
        // Three kinds share one animator bool; only the bicycle has its own.
        const char* animBool;
    } kinds[] = {{Kind::SkateBoard, "IsSkateBoard"}, {Kind::HoverBoard, "IsSkateBoard"}, {Kind::Gyro, "IsSkateBoard"},
                 {Kind::SmallBicycle, "IsCycling"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(static_cast<int>(k.kind));
        engine::GameObject* world = Lying(k.kind, Position());
        Frames(3);
        // Taken before mounting, as the pose the dismount has to bring back.
        const Vec3 restPose = rig->LocalPosition();
        Mount();
        EXPECT_TRUE(AnimBool(k.animBool));
        EXPECT_FALSE(world->ActiveSelf()) << "the world prop is carried";
        EXPECT_GT(rig->LocalPosition().y, restPose.y) << "the model stands on the prop";
        // Rolling along the facing.
        const Vec3 from = Position();
        Hold(1);
        Frames(60);
        Hold(0);
        EXPECT_GT(Position().z - from.z, 2.f);
        // A few steps without input before the hero's place is recorded.
        Frames(5);
        const Vec3 at = Position();
        const Vec3 back = hero->transform().Forward() * -1.f;
        props->PropHandles(false);
        EXPECT_FALSE(props->isSkating);
        EXPECT_FALSE(AnimBool(k.animBool));
        ASSERT_TRUE(world->ActiveSelf());
        EXPECT_EQ(world->transform().Parent(), nullptr);
        // Dropped a unit behind where it was carried.
        const Vec3 d = world->transform().Position() - at;
        // Height is left out, and the offset is projected onto the backward direction. With the
        // hero at z = 4 facing +z, the prop lands at z = 3: -1 times -1 gives 1.
        EXPECT_NEAR(engine::math::Dot(Vec3{d.x, 0, d.z}, back), 1.f, 0.1f);
        EXPECT_LT(engine::math::Distance(rig->LocalPosition(), restPose), 1e-4f);
        engine::World::Get().Destroy(world);
        Frames(90);  // out of the dropped prop's trigger
    }
}

TEST_F(Ride, ASecondPropWhileRidingChangesNothingAndAKnockDownGetsOff) {
    engine::GameObject* first = Lying(Kind::SkateBoard, Position());
    Frames(3);
    Mount();
    // Close enough ahead that the ride goes into its trigger.
    Lying(Kind::SmallBicycle, Position() + Vec3{0, 0, 1.5f});
    Hold(1);
    Frames(40);
    Hold(0);
    EXPECT_EQ(props->behaviour, Kind::SkateBoard);
    EXPECT_TRUE(props->isSkating);
    EXPECT_FALSE(AnimBool("IsCycling"));
    // No step follows, so the reset itself must end the ride and put the board back.
    c->Reset();
    EXPECT_FALSE(props->isSkating);
    EXPECT_TRUE(first->ActiveSelf());
}

TEST_F(Ride, GettingOffHalfWayThroughMountingPutsThePropBack) {
    engine::GameObject* world = Lying(Kind::Gyro, Position());
    Frames(3);
    props->PropHandles(true);
    // 1.25 seconds, between the pick-up and the two-second mark where riding starts.
    Frames(75);  // carried, not yet riding
    ASSERT_FALSE(world->ActiveSelf());
    props->PropHandles(false);
    // 165 steps since the press, or 2.75 seconds. A mount still pending after the dismount would
    // have completed by now and set the riding flag.
    Frames(90);
    EXPECT_FALSE(props->isSkating);
    EXPECT_TRUE(world->ActiveSelf());
    EXPECT_FALSE(AnimBool("IsSkateBoard"));
}

}  // namespace
}  // namespace climbtest
