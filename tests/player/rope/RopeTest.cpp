// The rope on real physics: the flight to a wall through its stages, the misses, the cooldown,
// the pull of a street prop, and the line's spiral and phases on their own.
#include "core/PseudoDynamicObject.h"
#include "engine/anim/Animator.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Time.h"
#include "player/ClimbingSensors.h"
#include "player/Rope.h"
#include "tests/player/climb/ClimbFixture.h"

#include <cmath>
#include <vector>

namespace climbtest {
namespace {

using Stage = AnimationController::RopeShootState;
using RopeNamespace::Rope;
using RopeNamespace::State;

TEST(RopeRules, ForceScaleAndReach) {
    const struct {
        float distance, scale;
    } forces[] = {{10, 8}, {50, 24}, {99, -0.01f}, {120, -25}};
    for (const auto& f : forces) EXPECT_NEAR(AnimationController::ForceScale(f.distance), f.scale, 1e-3f) << f.distance;
    // The horizontal reach is 100 whatever the pitch; straight up it stays finite.
    const float pitch = 30.f * 3.14159265f / 180.f;
    EXPECT_NEAR(AnimationController::RopeRayLength({0, std::sin(pitch), std::cos(pitch)}, 100), 115.47f, 0.01f);
    EXPECT_NEAR(AnimationController::RopeRayLength({0, 0, 1}, 100), 100.f, 1e-3f);
    EXPECT_TRUE(std::isfinite(AnimationController::RopeRayLength({0, 1, 0}, 100)));
}

TEST(RopeRules, SpiralRunsToTheFullDistanceAndStraightens) {
    for (float d : {5.f, 30.f}) {
        RopeNamespace::RopePointsMaker maker(0.6283185f, 0.1f, 20.f, 0.1f);
        const std::vector<Vec3> pts = maker.CreateCurve(d);
        ASSERT_GE(pts.size(), 3u);
        EXPECT_EQ(pts.front(), Vec3(0.f));
        EXPECT_EQ(pts.back(), Vec3(0, 0, d));
        // The spiral itself is at most 20 long, its radius at most 0.1.
        EXPECT_EQ(pts.size(), static_cast<size_t>(std::min(d, 20.f) / 0.1f) + 2) << d;
        for (const Vec3& p : pts) EXPECT_LE(std::hypot(p.x, p.y), 0.1f + 1e-4f);
        for (const Vec3& p : maker.straighteningPoints(1.f)) EXPECT_NEAR(std::hypot(p.x, p.y), 0.f, 1e-6f);
    }
}

class RopeFlight : public ClimbFixture {
protected:
    // The hero with its rope, without the wall sensors unless asked, and a view from behind.
    void SpawnWithRope(bool sensors = false) {
        Spawn();
        if (!sensors) c->climbingSensors.Reset();
        auto* camGo = engine::GameObject::Create("Camera");
        camGo->SetTag("MainCamera");
        cam = camGo->AddComponent<engine::Camera>();
    }
    void Look(const Vec3& at) {
        const Vec3 from = Position() + Vec3{0, 1.6f, -2.5f};
        cam->transform().SetPosition(from);
        cam->transform().LookAt(at);
    }
    void Shoot() {
        Player::Inputs in;
        in.shootRope = true;
        hero->SetInputs(in);
        Frames(3);
        hero->SetInputs(Player::Inputs{});
    }
    bool BaseState(const char* name) const {
        return c->MainAnimator->GetCurrentAnimatorStateInfo(AnimationController::BaseLayer).IsName(name);
    }
    static void Wall(float z) {
        auto* go = engine::GameObject::Create("Wall");
        go->SetLayer(engine::PhysicsLayer::ComplexStaticObject);
        go->transform().SetPosition({0, 10, z + 1});
        go->AddComponent<engine::BoxCollider>(Vec3{20, 20, 2});
    }
    engine::Camera* cam = nullptr;
};

TEST_F(RopeFlight, FliesToTheWallThroughItsStagesAndEndsOffTheTarget) {
    SpawnWithRope();
    Wall(20);
    Look({0, 5, 20});
    std::vector<Stage> stages{c->RopeState()};
    Player::Inputs in;
    in.shootRope = true;
    bool arrived = false;
    Vec3 end{0.f};
    for (int i = 0; i < 600 && !arrived; ++i) {
        in.shootRope = i < 3;
        hero->SetInputs(in);
        Frames(1);
        if (c->RopeState() != stages.back()) stages.push_back(c->RopeState());
        if (c->CurAnimState() == AnimState::WallClimb) {
            arrived = true;
            end = Position();
        }
        EXPECT_FALSE(c->RopeState() == Stage::Flying && c->Body()->UseGravity()) << "the rope holds the hero up";
    }
    ASSERT_TRUE(arrived);
    EXPECT_EQ(stages, (std::vector<Stage>{Stage::Default, Stage::FlyStarting, Stage::Flying, Stage::Default}));
    const engine::RaycastHit& target = c->RopeTarget();
    // The hit point lowered by the target offset, then half a unit off the wall along its normal.
    EXPECT_NEAR(target.point.y, 5.f - 1.f, 0.3f);
    // (The last step's pull still moves it by a few millimetres.)
    EXPECT_LT(engine::math::Distance(end, target.point + target.normal * 0.5f), 0.01f);
    EXPECT_NEAR(end.z, 19.5f, 0.01f);
    EXPECT_EQ(c->RopeShots(), 1);
    EXPECT_FALSE(c->IsRopeFlying());
}

TEST_F(RopeFlight, WithTheWallSensorsTheHeroClingsOnArrival) {
    SpawnWithRope(true);
    Wall(15);
    Look({0, 4, 15});
    Shoot();
    for (int i = 0; i < 400 && !c->IsWallClimbing(); ++i) Frames(1);
    ASSERT_TRUE(c->IsWallClimbing());
    Frames(30);
    EXPECT_TRUE(c->IsWallClimbing()) << "still on the wall half a second later";
    EXPECT_GT(Position().y, 1.f);
    EXPECT_FALSE(c->IsRopeFlying());
    EXPECT_FALSE(c->rope->RopeEnabled());
}

TEST_F(RopeFlight, MissesShootALooseRopeThatVanishes) {
    const struct {
        const char* name;
        bool blocker;  // a no-shoot-through box in front of the wall
        float wallZ;   // beyond the horizontal reach of 100 when far
    } cases[] = {{"nothing hit", false, 110}, {"blocked in front of the wall", true, 20}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        engine::World::Reset();
        engine::RegisterPhysicsLayers();
        content::PlacePlayerManagers(engine::World::Get().ActiveScene(), true);
        Box({0, -0.5f, 0}, {400, 1, 400});
        SpawnWithRope();
        Wall(k.wallZ);
        if (k.blocker) {
            auto* go = engine::GameObject::Create("Fence");
            go->SetLayer(engine::PhysicsLayer::Default);
            go->transform().SetPosition({0, 3, 8});
            go->AddComponent<engine::BoxCollider>(Vec3{10, 6, 0.5f});
        }
        Look({0, 3, k.wallZ});
        Shoot();
        EXPECT_EQ(c->RopeShots(), 1);
        EXPECT_EQ(c->RopeState(), Stage::Default);
        EXPECT_FALSE(c->IsRopeFlying());
        ASSERT_TRUE(c->rope->RopeEnabled());
        EXPECT_TRUE(c->rope->FailShoot());
        // Two phases of 0.2 s, then gone.
        Frames(30);
        EXPECT_FALSE(c->rope->RopeEnabled());
        EXPECT_LT(Position().y, 0.5f) << "a miss does not lift the hero";
    }
}

// The cooldown counts from the last shot, and a press while the miss still plays is dropped.
TEST_F(RopeFlight, ShotsWaitForTheCooldownAndForTheMissToPlayOut) {
    SpawnWithRope();
    Look({0, 3, 150});
    Shoot();
    ASSERT_EQ(c->RopeShots(), 1);
    Frames(6);  // through the blend into it
    EXPECT_TRUE(BaseState("Fail")) << "a miss on the ground plays the miss";
    Frames(24);  // half a second
    Shoot();
    EXPECT_EQ(c->RopeShots(), 1);
    Frames(30);  // past the second since the first shot, the miss still playing
    ASSERT_TRUE(BaseState("Fail"));
    Shoot();
    EXPECT_EQ(c->RopeShots(), 1);
    EXPECT_FALSE(c->IsRopeFlying()) << "the dropped press leaves the rope free";
    for (int i = 0; i < 120 && !c->RopeAnimationsFinished(); ++i) Frames(1);
    ASSERT_TRUE(c->RopeAnimationsFinished());
    Shoot();
    EXPECT_EQ(c->RopeShots(), 2);
}

TEST_F(RopeFlight, PullsAStreetPropTowardTheHeroAndUp) {
    SpawnWithRope();
    auto* prop = engine::GameObject::Create("Bin");
    prop->SetLayer(engine::PhysicsLayer::SmallDynamic);
    prop->transform().SetPosition({0, 0.5f, 12});
    prop->AddComponent<engine::BoxCollider>(Vec3{1, 1, 1});
    auto* pdo = prop->AddComponent<PseudoDynamicObject>();
    Frames(2);
    Look({0, 0.5f, 12});
    Shoot();
    ASSERT_EQ(c->RopeState(), Stage::DragStarting);
    EXPECT_TRUE(c->rope->RopeEnabled());
    Frames(6);
    EXPECT_TRUE(BaseState("RopeDrag"));
    EXPECT_FALSE(pdo->IsDynamic()) << "nothing happens before the drag delay";
    for (int i = 0; i < 40 && !pdo->IsDynamic(); ++i) Frames(1);
    ASSERT_TRUE(pdo->IsDynamic());
    ASSERT_NE(pdo->Body(), nullptr);
    Frames(2);
    const Vec3 v = pdo->Body()->Velocity();
    EXPECT_LT(v.z, -1.f) << "toward the hero";
    EXPECT_GT(v.y, 0.f) << "and upward";
    EXPECT_EQ(c->RopeState(), Stage::Default);
    EXPECT_FALSE(c->IsRopeFlying());
}

// Past the pull curve's peak its strength falls below zero near 99 units: a prop caught up on
// a high ledge at the edge of the reach is lifted, never thrown away from the hero.
TEST_F(RopeFlight, AFarPullNeverPushesAway) {
    SpawnWithRope();
    auto* prop = engine::GameObject::Create("Sign");
    prop->SetLayer(engine::PhysicsLayer::SmallDynamic);
    prop->transform().SetPosition({0, 30.5f, 97.5f});
    prop->AddComponent<engine::BoxCollider>(Vec3{1, 1, 1});
    auto* pdo = prop->AddComponent<PseudoDynamicObject>();
    Frames(2);
    Look({0, 30.5f, 97.5f});
    Shoot();
    ASSERT_EQ(c->RopeState(), Stage::DragStarting);
    ASSERT_GT(engine::math::Distance(c->RopeTarget().point, Position()), 99.f) << "beyond the curve's zero";
    for (int i = 0; i < 60 && !pdo->IsDynamic(); ++i) Frames(1);
    ASSERT_TRUE(pdo->IsDynamic());
    Frames(1);
    const Vec3 v = pdo->Body()->Velocity();
    EXPECT_LT(v.z, 0.1f) << "pushed away";
    EXPECT_GT(v.y, 0.f);
}

// The line alone: shown while expanding and straightening, taut afterwards, retracted on demand.
TEST_F(RopeFlight, LineGoesThroughItsPhases) {
    auto* go = engine::GameObject::Create("Line");
    auto* lr = go->AddComponent<engine::LineRenderer>();
    auto* rope = go->AddComponent<Rope>();
    rope->ShootTarget({0, 0, 10}, 0.2f, 0.2f);
    ASSERT_TRUE(rope->RopeEnabled());
    EXPECT_EQ(rope->state, State::increasing);
    EXPECT_GT(lr->positionCount(), 2);
    Frames(15);  // 0.25 s
    EXPECT_EQ(rope->state, State::straightening);
    Frames(15);
    EXPECT_EQ(rope->state, State::decreasing);
    ASSERT_EQ(lr->positionCount(), 2);
    EXPECT_LT(engine::math::Distance(lr->GetPosition(1), {0, 0, 10}), 1e-3f);
    rope->Decrease();
    Frames(8);
    EXPECT_FALSE(rope->RopeEnabled());
    // A target within a unit shows nothing.
    rope->ShootTarget({0, 0, 0.5f}, 0.2f, 0.2f);
    EXPECT_FALSE(rope->RopeEnabled());
}

}  // namespace
}  // namespace climbtest
