// Integration, force modes, drag, locks and determinism of rigid bodies.
#include "PhysicsFixture.h"

#include "engine/math/Rotation.h"
#include "engine/physics/detail/BulletState.h"
#include "engine/scene/Time.h"

#include <cmath>
#include <tuple>
#include <vector>

using namespace engine;
using physics_test::PhysicsTest;

namespace {

struct ForceCase {
    ForceMode mode;
    float mass;
    Vec3 push;
    Vec3 expectedDv;
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, VelocityChangeAfterOneStep) {
    const ForceCase& c = GetParam();
    // Without gravity the body starts at rest and stays so, which lets the velocity after the step
    // be read directly as the change.
    Physics::SetGravity(Vec3{0.f});
    Rigidbody* rb = Ball(Vec3{0.f}, 0.5f, c.mass);
    rb->SetAngularDrag(0.f);
    Steps(1);
    rb->AddForce(c.push, c.mode);
    Steps(1);
    Vec3 v = rb->Velocity();
    EXPECT_NEAR(v.x, c.expectedDv.x, 1e-4f);
    EXPECT_NEAR(v.y, c.expectedDv.y, 1e-4f);
    EXPECT_NEAR(v.z, c.expectedDv.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{ForceMode::Force, 2.f, Vec3{10.f, 0.f, 0.f}, Vec3{0.1f, 0.f, 0.f}},
                      ForceCase{ForceMode::Acceleration, 2.f, Vec3{0.f, 10.f, 0.f}, Vec3{0.f, 0.2f, 0.f}},
                      ForceCase{ForceMode::Impulse, 4.f, Vec3{0.f, 0.f, 10.f}, Vec3{0.f, 0.f, 2.5f}},
                      ForceCase{ForceMode::VelocityChange, 4.f, Vec3{3.f, -1.f, 2.f}, Vec3{3.f, -1.f, 2.f}}));

TEST_F(PhysicsTest, PushesAccumulateUntilTheNextStepAndAreThenCleared) {
    Physics::SetGravity(Vec3{0.f});
    Rigidbody* rb = Ball(Vec3{0.f});
    rb->AddForce(Vec3{1.f, 0.f, 0.f}, ForceMode::VelocityChange);
    rb->AddForce(Vec3{1.f, 0.f, 0.f}, ForceMode::VelocityChange);
    // Pushes are queued, not applied at once: the velocity still reads zero until a step takes
    // them in, and then both arrive together as 1 + 1 = 2.
    EXPECT_FLOAT_EQ(rb->Velocity().x, 0.f);
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, 2.f, 1e-5f);
    // Three more steps must add nothing. Were the queue kept after a step, the velocity would
    // climb by 2 each time and reach 8 here.
    Steps(3);
    EXPECT_NEAR(rb->Velocity().x, 2.f, 1e-5f);
}

// Pushes wait with a body that is disabled until it comes back, are dropped by one that turns
// kinematic, and go with one that is destroyed, while the others' still arrive.
TEST_F(PhysicsTest, PushesWaitWithABodyThatIsAwayAndGoWithOneThatIsGone) {
    Physics::SetGravity(Vec3{0.f});
    Rigidbody* away = Ball(Vec3{0.f});
    Rigidbody* turned = Ball(Vec3{5.f, 0.f, 0.f});
    Rigidbody* gone = Ball(Vec3{10.f, 0.f, 0.f});
    Rigidbody* stays = Ball(Vec3{15.f, 0.f, 0.f});
    Steps(1);
    // All four get their push before anything happens to them, so each change below meets a body
    // with a push still pending.
    for (Rigidbody* rb : {away, turned, gone, stays}) rb->AddForce(Vec3{0.f, 0.f, 1.f}, ForceMode::VelocityChange);
    away->gameObject().SetActive(false);
    turned->SetIsKinematic(true);
    // From here gone must not be touched; the next step has to get past its pending push and still
    // deliver the one for stays.
    World::Get().DestroyImmediate(&gone->gameObject());
    Steps(2);
    EXPECT_NEAR(stays->Velocity().z, 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(away->Velocity().z, 0.f);
    away->gameObject().SetActive(true);
    Steps(1);
    EXPECT_NEAR(away->Velocity().z, 1.f, 1e-5f);
    // Turning dynamic again shows that the push was dropped, not merely held back: a held one
    // would give 1 here, as it does for away.
    turned->SetIsKinematic(false);
    Steps(1);
    EXPECT_FLOAT_EQ(turned->Velocity().z, 0.f);
}

// Velocity is updated before position, so step k moves the ball by k * g * dt * dt and n steps add
// up to g * dt * dt * n * (n + 1) / 2. One step falls 0.003924 m; fifty fall 0.003924 * 1275 =
// 5.003 m, where the continuous formula would give 4.905 m.
TEST_F(PhysicsTest, FreeFallFollowsSemiImplicitEuler) {
    Rigidbody* rb = Ball(Vec3{0.f, 100.f, 0.f});
    int done = 0;
    for (int n : {1, 10, 50}) {
        // The counts 1, 10 and 50 are totals on the same falling ball, so the passes run 1, 9 and
        // 40 further steps.
        Steps(n - done);
        done = n;
        double g = 9.81, dt = 0.02;
        double fallen = g * dt * dt * n * (n + 1) / 2.0;
        EXPECT_NEAR(100.0 - rb->transform().Position().y, fallen, 1e-4) << n << " steps";
    }
    EXPECT_NEAR(100.f - rb->transform().Position().y, 5.003f, 1e-3f);
}

// Each step multiplies the velocity by 1 - drag * 0.02, not by an exponential. After 25 steps from
// 10 m/s, drag 1 leaves 10 * 0.98^25, about 6.03, and drag 10 leaves 10 * 0.8^25, about 0.038. The
// clamp at zero matters only for drag above 50, which these cases do not reach.
TEST_F(PhysicsTest, DragDecaysByTheDocumentedLaw) {
    Physics::SetGravity(Vec3{0.f});
    for (float drag : {0.5f, 1.f, 10.f}) {
        World::Reset();
        // Set again after the reset, so that a pass does not rely on the earlier value surviving
        // it.
        Physics::SetGravity(Vec3{0.f});
        Rigidbody* rb = Ball(Vec3{0.f});
        rb->SetDrag(drag);
        rb->SetVelocity(Vec3{0.f, 0.f, 10.f});
        Steps(25);
        float expected = 10.f * std::pow(std::max(0.f, 1.f - drag * 0.02f), 25.f);
        EXPECT_NEAR(rb->Velocity().z, expected, 1e-4f) << "drag " << drag;
    }
}

TEST_F(PhysicsTest, PerBodyGravityAndKinematicBodiesIgnorePushes) {
    Rigidbody* floating = Ball(Vec3{0.f, 10.f, 0.f});
    floating->SetUseGravity(false);
    Rigidbody* kin = Ball(Vec3{5.f, 10.f, 0.f});
    kin->SetIsKinematic(true);
    kin->AddForce(Vec3{0.f, 100.f, 0.f}, ForceMode::VelocityChange);
    // Twenty steps would drop a falling body by about 0.82 m, far more than the exact comparisons
    // below let through.
    Steps(20);
    EXPECT_FLOAT_EQ(floating->transform().Position().y, 10.f);
    EXPECT_FLOAT_EQ(kin->transform().Position().y, 10.f);
}

// The parameter is the starting heading in degrees about the vertical axis.
class RollLockTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

// The lock must follow the body's own forward axis. At heading 90 that axis lies along world x, so
// a lock on world z would let the roll torque through; heading 0 alone could not tell the two
// apart.
TEST_P(RollLockTest, RollLockHoldsAtAnyHeading) {
    Physics::SetGravity(Vec3{0.f});
    auto* go = GameObject::Create("Bike");
    go->AddComponent<BoxCollider>(Vec3{0.4f, 1.f, 2.f});
    go->transform().SetRotation(math::Euler(0.f, GetParam(), 0.f));
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
    // Taken once, so the torque keeps its world direction while the body yaws away from it.
    Vec3 forward = go->transform().Forward();
    for (int i = 0; i < 50; ++i) {
        rb->AddTorque(forward * 50.f + Vec3{0.f, 5.f, 0.f});
        Steps(1);
    }
    // Yaw is free, roll stays zero: the right axis stays horizontal.
    EXPECT_NEAR(go->transform().Right().y, 0.f, 1e-3f);
    EXPECT_GT(rb->AngularVelocity().y, 0.1f);
}

// The lock stops roll from changing; it does not pull roll back to zero. A lean written through
// the transform therefore has to survive both the roll torque and the yaw.
TEST_P(RollLockTest, AWrittenLeanStaysUnderTheLockWhileTheBodyTurns) {
    Physics::SetGravity(Vec3{0.f});
    auto* go = GameObject::Create("Bike");
    go->AddComponent<BoxCollider>(Vec3{0.4f, 1.f, 2.f});
    go->transform().SetRotation(math::Euler(0.f, GetParam(), 0.f));
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
    Steps(1);
    const Vec3 e = math::EulerAngles(go->transform().Rotation());
    // Only the roll is replaced; pitch and heading are read back first so that the write does not
    // turn the body.
    go->transform().SetRotation(math::Euler(e.x, e.y, 30.f));  // leaning into a turn
    for (int i = 0; i < 50; ++i) {
        // Forward is read anew for each step here, so the torque stays on the roll axis as the
        // body turns.
        rb->AddTorque(go->transform().Forward() * 50.f + Vec3{0.f, 5.f, 0.f});
        Steps(1);
    }
    EXPECT_NEAR(math::EulerAngles(go->transform().Rotation()).z, 30.f, 0.1f);
    EXPECT_GT(rb->AngularVelocity().y, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Headings, RollLockTest, ::testing::Values(0.f, 90.f, 217.f));

TEST_F(PhysicsTest, MaxAngularVelocityClampsSpin) {
    Physics::SetGravity(Vec3{0.f});
    Rigidbody* rb = Ball(Vec3{0.f});
    rb->SetMaxAngularVelocity(2.f);
    // Asks for 100 rad/s in one step, far above the limit of 2, so the result shows the clamp and
    // not the push.
    rb->AddTorque(Vec3{0.f, 100.f, 0.f}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(glm::length(rb->AngularVelocity()), 2.f, 1e-4f);
}

TEST_F(PhysicsTest, CentreOfMassOffsetTurnsAnOffCentrePush) {
    Physics::SetGravity(Vec3{0.f});
    auto* go = GameObject::Create("Car");
    go->AddComponent<BoxCollider>(Vec3{2.f, 1.f, 4.f});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetAngularDrag(0.f);
    // Moves the centre half a metre below the object's origin. The push below goes through that
    // point and has no lever arm; about the origin it would have an arm of 0.5 m and pitch the
    // car.
    rb->SetCenterOfMass(Vec3{0.f, -0.5f, 0.f});
    Steps(1);
    EXPECT_NEAR(rb->WorldCenterOfMass().y, -0.5f, 1e-5f);
    // A push through the new centre does not turn the body.
    rb->AddForceAtPosition(Vec3{0.f, 0.f, 100.f}, Vec3{0.f, -0.5f, 0.f});
    Steps(1);
    EXPECT_NEAR(glm::length(rb->AngularVelocity()), 0.f, 1e-5f);
    EXPECT_NEAR(go->transform().Position().y, 0.f, 1e-5f);  // the object origin stays put
}

TEST_F(PhysicsTest, SameSceneGivesTheSameTrajectories) {
    auto run = [] {
        World::Reset();
        Box(Vec3{0.f, -0.5f, 0.f}, Vec3{20.f, 1.f, 20.f});
        std::vector<Rigidbody*> balls;
        // The small sideways offsets keep the balls from stacking straight, so they knock each
        // other aside and a difference in contact order would show in where they end.
        for (int i = 0; i < 10; ++i) balls.push_back(Ball(Vec3{0.3f * i, 1.f + i, 0.1f * i}));
        Steps(150);
        std::vector<Vec3> out;
        for (Rigidbody* b : balls) out.push_back(b->transform().Position());
        return out;
    };
    auto a = run();
    auto b = run();
    ASSERT_EQ(a.size(), b.size());
    // Compared exactly, without a tolerance: determinism here means equal floats, not close ones.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
}

TEST_F(PhysicsTest, TeleportKeepsVelocityAndSleepingBodiesWakeOnPush) {
    Physics::SetGravity(Vec3{0.f});
    Rigidbody* rb = Ball(Vec3{0.f});
    rb->SetVelocity(Vec3{1.f, 0.f, 0.f});
    Steps(1);
    // The write replaces the position but not the velocity, so the next step carries on from 50 by
    // 1 * 0.02 to 50.02.
    rb->transform().SetPosition(Vec3{50.f, 0.f, 0.f});
    Steps(1);
    EXPECT_NEAR(rb->transform().Position().x, 50.02f, 1e-4f);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce(Vec3{0.f, 1.f, 0.f}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(rb->Velocity().y, 1.f, 1e-5f);
}

TEST_F(PhysicsTest, StepsRunFromTheFrameLoopAndStopAtTimeScaleZero) {
    Rigidbody* rb = Ball(Vec3{0.f, 10.f, 0.f});
    // A frame of 0.1 s holds five steps of 0.02 s.
    World::Get().Frame(0.1);
    int64_t steps = PhysicsWorld::Get().StepCount();
    EXPECT_EQ(steps, 5);
    Time::SetTimeScale(0.0);
    float y = rb->transform().Position().y;
    World::Get().Frame(0.1);
    EXPECT_EQ(PhysicsWorld::Get().StepCount(), steps);
    EXPECT_EQ(rb->transform().Position().y, y);
    // The time scale is static, so it is put back rather than left at zero. The EXPECT checks
    // above do not return on failure, so this line is still reached.
    Time::SetTimeScale(1.0);
}

TEST_F(PhysicsTest, FrictionlessMaterialSlidesAndDefaultMaterialStops) {
    auto slide = [](std::shared_ptr<PhysicMaterial> mat) {
        World::Reset();
        Box(Vec3{0.f, -0.5f, 0.f}, Vec3{100.f, 1.f, 100.f});
        auto* go = GameObject::Create("Crate");
        go->transform().SetPosition(Vec3{0.f, 0.5f, 0.f});
        go->AddComponent<BoxCollider>(Vec3{1.f})->SetMaterial(mat);
        auto* rb = go->AddComponent<Rigidbody>();
        // Lets the crate settle on the floor before it is set sliding.
        Steps(10);
        rb->SetVelocity(Vec3{5.f, 0.f, 0.f});
        Steps(50);
        return rb->Velocity().x;
    };
    auto ice = std::make_shared<PhysicMaterial>("Ice");
    ice->dynamicFriction = ice->staticFriction = 0.f;
    // Minimum makes the pair's friction zero whatever the floor brings; an average would leave
    // half of the floor's.
    ice->frictionCombine = PhysicMaterialCombine::Minimum;
    EXPECT_NEAR(slide(ice), 5.f, 1e-3f);
    EXPECT_LT(slide(nullptr), 0.5f);
}

// When two materials differ in mode, one mode wins and is applied to both values. Minimum beats
// Average (0, not 0.3), Multiply beats Minimum (0.5 * 0.6 = 0.3, not 0.5) and Maximum beats
// Average (0.9, not 0.7).
TEST(PhysicMaterialTest, CombineTakesTheHigherRankedMode) {
    using C = PhysicMaterialCombine;
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.f, C::Average, 0.6f, C::Average), 0.3f);
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.f, C::Minimum, 0.6f, C::Average), 0.f);
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.5f, C::Multiply, 0.6f, C::Minimum), 0.3f);
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.5f, C::Average, 0.9f, C::Maximum), 0.9f);
}

}  // namespace

namespace physics_test {

// A body removed before its own colliders (an object torn down, component by component) marks
// them for rebuilding; the colliders going next must not be left in that list.
TEST_F(PhysicsTest, CollidersOutliveTheirBodyOnlyUntilTheyAreDestroyed) {
    auto* go = engine::GameObject::Create("Capsule");
    go->AddComponent<engine::CapsuleCollider>(0.3f, 1.8f);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    Steps(1);
    // The body goes first while its collider lives on, which is the order that puts the collider
    // on the rebuild list.
    engine::World::Get().DestroyImmediate(rb);
    engine::World::Get().DestroyImmediate(go);
    // This step works through the rebuild list, so an entry left for the destroyed collider would
    // be used here. Getting past it is the whole check.
    Steps(1);
    SUCCEED();
}

}  // namespace physics_test

// The step passes over the library's damping and swept contacts while no body has them; a body
// given them through the library still gets both.
TEST_F(PhysicsTest, LibraryDampingAndSweptContactsStillApplyToABodyThatHasThem) {
    Physics::SetGravity(Vec3{0.f});
    Rigidbody* damped = Ball(Vec3{0.f, 0.f, -20.f});
    damped->SetDrag(0.f);
    damped->SetAngularDrag(0.f);
    Steps(1);
    // Set on the Bullet body itself, with the engine's own drag at zero. Bullet scales velocity by
    // (1 - damping)^dt, so ten steps, 0.2 s, leave 10 * 0.5^0.2, about 8.71.
    damped->State().body->setDamping(0.5f, 0.f);
    damped->SetVelocity(Vec3{0.f, 0.f, 10.f});
    Steps(10);
    EXPECT_NEAR(damped->Velocity().z, 10.f * std::pow(0.5f, 0.2f), 1e-3f);

    // A small fast ball against a thin wall: a step of 4 m passes through it unless swept.
    Box(Vec3{10.f, 0.f, 0.f}, Vec3{0.05f, 4.f, 4.f});
    for (bool swept : {false, true}) {
        Rigidbody* shot = Ball(Vec3{0.f}, 0.05f, 0.1f);
        shot->SetDrag(0.f);
        Steps(1);
        if (swept) {
            // Bullet sweeps a body once its motion in a step exceeds this threshold, and 4 m does.
            // The swept sphere of 0.04 stays inside the ball's radius of 0.05.
            shot->State().body->setCcdMotionThreshold(0.01f);
            shot->State().body->setCcdSweptSphereRadius(0.04f);
        }
        shot->SetVelocity(Vec3{200.f, 0.f, 0.f});
        Steps(10);
        // Unswept, the ball goes from x = 8 to x = 12 and never overlaps the wall at 10; swept, it
        // must still be on the near side.
        EXPECT_EQ(shot->transform().Position().x < 10.f, swept) << (swept ? "swept" : "not swept");
        World::Get().DestroyImmediate(&shot->gameObject());
        Steps(1);
    }
}

TEST_F(PhysicsTest, WritesThatChangeNothingLetARestingBodySleep) {
    Box(Vec3{0.f, -0.5f, 0.f}, Vec3{20.f, 1.f, 20.f});
    // With wakes false, the write is repeated before every step and must neither delay sleep nor
    // end it. With wakes true, it is made only once the body is asleep and must wake it.
    struct Case {
        const char* name;
        void (*write)(Rigidbody&);
        bool wakes;
    };
    const Case cases[] = {
        {"zero velocity", [](Rigidbody& r) { r.SetVelocity(Vec3{0.f}); }, false},
        {"zero spin", [](Rigidbody& r) { r.SetAngularVelocity(Vec3{0.f}); }, false},
        {"same place", [](Rigidbody& r) { r.SetPosition(r.Position()); r.SetRotation(r.Rotation()); }, false},
        {"gravity off and on", [](Rigidbody& r) { r.SetUseGravity(false); r.SetUseGravity(true); }, false},
        {"a walk", [](Rigidbody& r) { r.SetVelocity(Vec3{0.f, 0.f, 0.5f}); }, true},
        {"a turn", [](Rigidbody& r) { r.SetAngularVelocity(Vec3{0.f, 0.5f, 0.f}); }, true},
        {"a step aside", [](Rigidbody& r) { r.SetPosition(r.Position() + Vec3{0.1f, 0.f, 0.f}); }, true},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = Ball(Vec3{0.f, 0.5f, 0.f});
        // Written before every step, as controllers do, from its first step on.
        int asleepAt = -1;
        for (int i = 0; i < 200 && asleepAt < 0; ++i) {
            if (!c.wakes) c.write(*rb);
            Steps(1);
            if (rb->IsSleeping()) asleepAt = i;
        }
        // An ASSERT, because the -1 of a body that never slept would pass the upper bound below.
        ASSERT_GE(asleepAt, 0) << c.name;
        // Two seconds are 100 steps of 0.02 s; the rest is room for settling.
        EXPECT_LE(asleepAt, 130) << c.name << ": the usual two seconds at rest";
        c.write(*rb);
        Steps(1);
        EXPECT_EQ(!rb->IsSleeping(), c.wakes) << c.name;
        World::Get().DestroyImmediate(&rb->gameObject());
        Steps(1);
    }
}

TEST_F(PhysicsTest, GravitySwitchedOnWakesAFloatingSleeper) {
    Rigidbody* rb = Ball(Vec3{0.f, 10.f, 0.f});
    rb->SetUseGravity(false);
    Steps(1);
    rb->Sleep();
    // Nothing else touches the sleeper, so the switch itself has to wake it, or it would hang in
    // the air. Ten steps of falling take it down about 0.22 m, past the 9.9 checked below.
    rb->SetUseGravity(true);
    Steps(10);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(rb->transform().Position().y, 9.9f);
}
