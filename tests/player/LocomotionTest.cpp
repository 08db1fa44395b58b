// The locomotion rules as tables (state machine, input conversion) and the hero body on real
// physics and animation: root-motion walking off a ledge, sprint stamina, fall damage.
#include "content/hero/HeroPlacement.h"
#include "engine/anim/Animator.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "player/AnimationController.h"
#include "player/Player.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Game::Character;
using CharacterController::AnimationController;
using CharacterController::AnimState;
using engine::Vec3;

namespace {

// Death beats crouch and crouch beats aim, but just from states that give way: Obstacle, WallClimb
// and GetInOutVehicle hold even with die set. Death stays under aim and is left on reset, to the
// fallback state. A jump goes on until flight takes over.
TEST(AnimStateRules, Table) {
    struct Case {
        AnimState current, fallback;
        bool die, crouch, aim, reset, superFlying;
        AnimState expected;
    };
    using S = AnimState;
    const Case cases[] = {
        {S::Move, S::Move, false, false, true, false, false, S::MoveAim},
        {S::Fly, S::Fly, false, false, true, false, true, S::FlyAim},
        {S::FlyAim, S::Fly, false, false, true, false, true, S::FlyAim},
        {S::Fly, S::Fly, false, true, false, false, true, S::Fly},         // no crouching in flight
        {S::Move, S::Move, false, true, true, false, false, S::Crouch},    // crouch beats aim
        {S::MoveAim, S::Move, true, false, true, false, false, S::Death},  // death beats aim
        {S::Crouch, S::Move, true, true, false, false, false, S::Death},
        {S::MoveAim, S::Move, false, false, false, false, false, S::Move},  // aim released
        {S::Death, S::Move, false, false, true, false, false, S::Death},
        {S::Death, S::Move, false, false, false, true, false, S::Move},
        {S::Death, S::Fly, false, false, false, true, true, S::Fly},
        {S::Fly, S::Move, false, false, false, false, false, S::Move},  // the step flight ends
        {S::Jump, S::Move, false, false, false, false, false, S::Jump},
        {S::Jump, S::Fly, false, false, false, false, true, S::Fly},
        {S::Obstacle, S::Move, true, true, true, true, false, S::Obstacle},
        {S::WallClimb, S::Move, true, false, true, false, false, S::WallClimb},
        {S::GetInOutVehicle, S::Move, true, false, false, true, false, S::GetInOutVehicle},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnimationController::NextAnimState(c.current, c.fallback, c.die, c.crouch, c.aim, c.reset,
                                                     c.superFlying),
                  c.expected)
            << AnimStateName(c.current) << " die " << c.die << " crouch " << c.crouch << " aim " << c.aim << " reset "
            << c.reset << " flying " << c.superFlying;
    }
}

// camMove is the wish in world axes, turned into the body's: at a yaw of 90 the body faces +X, so
// a wish of +X is straight ahead with no turn. Without sprint the result is scaled by 0.8. Aiming
// takes the raw stick instead, {0.5, 1} giving 0.4 strafe and 0.8 forward, and doesn't turn.
TEST(ConvertMoveInput, Table) {
    struct Case {
        const char* what;
        Vec3 camMove, inputMove;
        bool sprint, aim, flying;
        float yaw;  // body heading, degrees
        float forward, strafe, turn;
    };
    constexpr float kHalfPi = 1.5707964f;
    const Case cases[] = {
        {"stick forward, walking pace", {0, 0, 1}, {0, 1, 0}, false, false, false, 0, 0.8f, 0, 0},
        {"stick forward, sprinting", {0, 0, 1}, {0, 1, 0}, true, false, false, 0, 1.f, 0, 0},
        {"wish to the right of the body", {1, 0, 0}, {1, 0, 0}, false, false, false, 0, 0, 0.8f, kHalfPi},
        {"body turned right, wish right", {1, 0, 0}, {0, 1, 0}, false, false, false, 90, 0.8f, 0, 0},
        {"wish behind", {0, 0, -1}, {0, -1, 0}, true, false, false, 0, -1.f, 0, 2 * kHalfPi},
        {"aiming strafes on the stick", {1, 0, 0}, {0.5f, 1, 0}, false, true, false, 0, 0.8f, 0.4f, 0},
        {"flying without sprint strafes", {1, 0, 0}, {1, 0, 0}, false, false, true, 0, 0, 0.8f, 0},
        {"flying with sprint turns", {1, 0, 0}, {1, 0, 0}, true, false, true, 0, 0, 1.f, kHalfPi},
        {"no input", {0, 0, 0}, {0, 0, 0}, false, false, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto a = AnimationController::ConvertMoveInput(c.camMove, c.inputMove, c.sprint, c.aim, c.flying,
                                                             engine::math::Euler(0, c.yaw, 0));
        EXPECT_NEAR(a.forward, c.forward, 1e-4f) << c.what;
        EXPECT_NEAR(a.strafe, c.strafe, 1e-4f) << c.what;
        // A wish straight behind is half a turn, which may come out as plus or minus pi, so the
        // size alone is compared.
        EXPECT_NEAR(std::fabs(a.turn), std::fabs(c.turn), 1e-4f) << c.what;
        // The sign counts for turns below 3 radians, which leaves out the half turn of 3.14.
        if (c.turn != 0 && std::fabs(c.turn) < 3) EXPECT_GT(a.turn * c.turn, 0.f) << c.what;
    }
}

// A fly press changes the default state at once but the state itself one step later: the press
// leaves the state as it was and sets the pending flag, and the next call adopts the default and
// clears the flag. While it is set, sprint is refused. Out of flight, sprint also needs ground
// underfoot.
TEST(MoveStateRules, Table) {
    using M = Player::MoveState;
    struct Case {
        const char* what;
        M def;
        bool needToSwitch, sprint, fly, aim, crouch, onGround;
        double sinceSwitch;
        M state, newDef;
        bool newNeedToSwitch;
    };
    const Case cases[] = {
        {"sprint on the ground", M::Default, false, true, false, true, true, true, 9, M::Sprint, M::Default, false},
        {"sprint in the air", M::Default, false, true, false, false, false, false, 9, M::Default, M::Default, false},
        {"sprint in flight", M::Fly, false, true, false, false, false, false, 9, M::FlySprint, M::Fly, false},
        {"aim beats crouch", M::Default, false, false, false, true, true, true, 9, M::Aim, M::Default, false},
        {"aim in flight", M::Fly, false, false, false, true, false, false, 9, M::FlyAim, M::Fly, false},
        {"crouch", M::Default, false, false, false, false, true, true, 9, M::Crouch, M::Default, false},
        {"fly press toggles, adopted next step", M::Default, false, false, true, false, false, true, 9, M::Crouch,
         M::Fly, true},
        {"fly press again within 0.3 s", M::Fly, true, false, true, false, false, true, 0.2, M::Crouch, M::Fly, true},
        {"fly press back to foot", M::Fly, false, false, true, false, false, false, 0.5, M::Crouch, M::Default, true},
        {"the step after a toggle", M::Fly, true, false, false, false, false, false, 0.02, M::Fly, M::Fly, false},
        {"a pending toggle blocks sprint", M::Fly, true, true, false, false, false, false, 0.02, M::Fly, M::Fly, false},
    };
    for (const Case& c : cases) {
        const double now = 100;
        // The state passed in is Crouch throughout, so a result of Crouch in the fly-press rows
        // means that the state was left alone.
        const auto r = Player::NextMoveState(M::Crouch, c.def, c.needToSwitch, now - c.sinceSwitch, now, c.sprint,
                                             c.fly, c.aim, c.crouch, c.onGround, true, true);
        EXPECT_EQ(r.state, c.state) << c.what;
        EXPECT_EQ(r.defMoveState, c.newDef) << c.what;
        EXPECT_EQ(r.needToSwitchDefMoveState, c.newNeedToSwitch) << c.what;
        // A press moves the switch time forward even when the toggle is refused, so a held button
        // keeps renewing the 0.3 s and doesn't flip the state back and forth.
        if (c.fly) EXPECT_EQ(r.moveStateSwitchTime, now) << c.what;
    }
    // Flight not allowed: the press falls through to the default state.
    const auto r = Player::NextMoveState(M::Crouch, M::Default, false, 0, 100, false, true, false, false, true, false, true);
    // With flight refused the press is no toggle at all: in the table it leaves Crouch in place,
    // here the state goes straight to Default and the default stays on foot.
    EXPECT_EQ(r.state, M::Default);
    EXPECT_EQ(r.defMoveState, M::Default);
}

TEST(ConfigModes, PerMoveState) {
    AttackState unarmed;
    unarmed.Clear();
    // For Aim the attack state decides as well: Shoot picks "Aim", the cleared state "MeleeAim".
    AttackState firing = unarmed;
    firing.RangedAttackState = RangedAttackState::Shoot;
    EXPECT_STREQ(Player::ConfigModeFor(Player::MoveState::Default, unarmed), "Default");
    EXPECT_STREQ(Player::ConfigModeFor(Player::MoveState::Aim, unarmed), "MeleeAim");
    EXPECT_STREQ(Player::ConfigModeFor(Player::MoveState::Aim, firing), "Aim");
    EXPECT_STREQ(Player::ConfigModeFor(Player::MoveState::Sprint, unarmed), "Sprint");
    EXPECT_STREQ(Player::ConfigModeFor(Player::MoveState::Crouch, unarmed), "Crouch");
    EXPECT_STREQ(Player::ConfigModeFor(Player::MoveState::Fly, unarmed), "SuperFly");
    EXPECT_STREQ(Player::ConfigModeFor(Player::MoveState::FlySprint, unarmed), "SuperFlySprint");
}

// The hero body on a world of boxes, stepped frame by frame as the game runs it.
class HeroBody : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::RegisterPhysicsLayers();
    }
    void TearDown() override { engine::World::Reset(); }

    // centre is the middle of the box, so the walking surface lies at centre.y + size.y / 2: -0.5
    // + 0.5 = 0 for the usual floor.
    static void Ground(const Vec3& centre, const Vec3& size) {
        auto* go = engine::GameObject::Create("Ground");
        go->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
        go->transform().SetPosition(centre);
        go->AddComponent<engine::BoxCollider>(size);
    }
    Player* Spawn(const Vec3& at) {
        hero = content::hero::BuildHero(at, 0);
        player = hero->GetComponent<Player>();
        controller = hero->GetComponent<AnimationController>();
        return player;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.0 / 60.0);
    }
    // Builds fresh inputs, so a button not named here is released. The stick's z goes to the y of
    // moveInput, and the inputs stay in force over the frames that follow. Spawn has to come
    // first, as it sets player.
    void Hold(Vec3 stick, bool sprint = false) {
        Player::Inputs in;
        in.moveInput = {stick.x, stick.z};
        in.sprint = sprint;
        player->SetInputs(in);
    }

    engine::GameObject* hero = nullptr;
    Player* player = nullptr;
    AnimationController* controller = nullptr;
};

TEST_F(HeroBody, WalksOnRootMotionOffALedgeAndLandsOnce) {
    // A 4-unit ledge ending 10 units ahead, the street below.
    Ground({0, 2, 0}, {6, 4, 20});   // top at 4, from z = -10 to 10
    Ground({0, -0.5f, 20}, {40, 1, 60});  // top at 0
    Spawn({0, 4.02f, 0});
    Hold({0, 0, 0});
    // Half a second to settle from 0.02 above the ledge, so the landing count is read after the
    // spawn has come to rest.
    Frames(30);
    ASSERT_TRUE(controller->OnGround());
    const int landingsBefore = player->Landings();
    std::vector<Vec3> impacts;
    auto original = controller->OnFallImpactCallback;
    // The handler is wrapped, not replaced: the original still has to run for the landing to reach
    // the player.
    controller->OnFallImpactCallback = [&](Vec3 v) {
        impacts.push_back(v);
        original(v);
    };

    Hold({0, 0, 1});  // run straight on, the camera-less driver takes +Z as forward
    double leftLedgeAt = -1;
    float lowest = 100;
    // At most 8 s, ended by the first impact, so a body that stays up fails the count below rather
    // than hanging the test.
    for (int i = 0; i < 60 * 8 && impacts.empty(); ++i) {
        Frames(1);
        const Vec3 p = hero->transform().Position();
        if (leftLedgeAt < 0 && !controller->OnGround()) leftLedgeAt = p.z;
        lowest = std::min(lowest, p.y);
    }
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_EQ(player->Landings(), landingsBefore + 1);
    // The walk carried the body to the edge: 10 units on root motion at about the running pace.
    EXPECT_GT(leftLedgeAt, 9.5);
    // The drop is reported with a fall speed sampled before the impact, and no horizontal
    // speed is kept after landing.
    EXPECT_LT(impacts.front().y, -5.f);
    // The body must not sink into the street, whose top is at 0, on the way through the impact.
    EXPECT_GT(lowest, -0.05f);
    Frames(10);
    EXPECT_NEAR(hero->transform().Position().y, 0.f, 0.05f);
    // A free fall of 4 units ends at about sqrt(2 × 9.81 × 4) = 8.9 units per second, under the 10
    // at which FallDamage still gives 0.
    EXPECT_EQ(player->Health.Current, player->Health.Max) << "a 4-unit drop is below the fall-damage speed";
    // Walking on: no second landing.
    Frames(60);
    EXPECT_EQ(impacts.size(), 1u);
}

TEST_F(HeroBody, SprintCostsStaminaAndIsRefusedWhenLow) {
    Ground({0, -0.5f, 0}, {400, 1, 400});
    Spawn({0, 0.02f, 0});
    Hold({0, 0, 0});
    Frames(30);
    player->stats.stamina.Setup(100, 100);
    const float before = player->CurrentStamina();
    Hold({0, 0, 1}, true);
    // Counted in fixed steps, because the 1/60 s frames don't line up with them. 100 steps make 2
    // s, and at 0.4 a second they cost 0.8; the tolerance leaves room for two steps of 0.008.
    const int64_t steps0 = engine::Time::FixedStepCount();
    while (engine::Time::FixedStepCount() - steps0 < 100) Frames(1);  // 2 s of sprint
    EXPECT_NEAR(before - player->CurrentStamina(), 0.8f, 0.021f);
    EXPECT_EQ(player->CurrentMoveState(), Player::MoveState::Sprint);

    // Refused at 0.3 against a cost of 0.4: no cost, no forced forward input.
    player->stats.stamina.Current = 0.3f;
    // Half a stick at walking pace gives 0.5 × 0.8 = 0.4. A sprint taken regardless would show as
    // a larger amount in the last check.
    Hold({0, 0, 0.5f}, true);
    Frames(6);
    EXPECT_FLOAT_EQ(player->CurrentStamina(), 0.3f);
    EXPECT_NE(player->CurrentMoveState(), Player::MoveState::Sprint);
    EXPECT_NEAR(controller->GetForwardAmount(), 0.4f, 0.02f);
}

TEST_F(HeroBody, SprintJumpRisesNoHigherThanAPlainJump) {
    // Sprint speeds the run once; it must not compound on the rising body step after step.
    Ground({0, -0.5f, 0}, {400, 1, 400});
    Spawn({0, 0.02f, 0});
    Frames(30);
    player->stats.stamina.Setup(100, 100);
    Player::Inputs in;
    in.moveInput = {0, 1};
    in.sprint = true;
    player->SetInputs(in);
    Frames(60);
    in.jump = true;
    player->SetInputs(in);
    float apex = 0;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        apex = std::max(apex, hero->transform().Position().y);
        // Jump is held for six frames and then let go, and still has to count as one jump.
        if (i == 5) {
            in.jump = false;
            player->SetInputs(in);
        }
    }
    EXPECT_EQ(player->Jumps(), 1);
    // Height reached from the launch speed, v² / 2g. The band from 0.8 to 1.1 of it allows for the
    // stepping, while a sprint boost added again on the way up would go over it.
    const float plain = controller->jumpPower * controller->jumpPower / (2 * 9.81f);
    EXPECT_GT(apex, plain * 0.8f);
    EXPECT_LT(apex, plain * 1.1f);
}

TEST_F(HeroBody, ACutClimbGivesTheBodyBackItsColliderAndGravity) {
    Ground({0, -0.5f, 0}, {40, 1, 40});
    Spawn({0, 0.02f, 0});
    Frames(10);
    // Collider and gravity go off at once. No clip end arrives here, so what brings the collider
    // back is time: still off after 1 s, on again by 3.5 s.
    controller->ClimbStart();
    EXPECT_FALSE(controller->Capsule()->Enabled());
    EXPECT_FALSE(controller->Body()->UseGravity());
    Frames(60);  // the clip was cut: no end event
    EXPECT_FALSE(controller->Capsule()->Enabled());
    Frames(150);
    EXPECT_TRUE(controller->Capsule()->Enabled());
}

TEST_F(HeroBody, HeldResetDoesNotHealTheLiving) {
    Ground({0, -0.5f, 0}, {40, 1, 40});
    Spawn({0, 0.02f, 0});
    Frames(10);
    player->Health.Setup(50, 100);
    Player::Inputs in;
    // Held for 30 frames, half a second. A reset that worked on the living would lift the 50
    // toward 100; the bound of 51 leaves a little room for slow recovery.
    in.reset = true;
    player->SetInputs(in);
    Frames(30);
    EXPECT_LT(player->Health.Current, 51.f);
}

TEST_F(HeroBody, AnimationParametersFollowTheStep) {
    Ground({0, -0.5f, 0}, {400, 1, 400});
    Spawn({0, 0.02f, 0});
    Frames(20);
    auto* a = hero->GetComponent<engine::Animator>();
    player->stats.stamina.Setup(50, 100);
    Player::Inputs in;
    in.moveInput = {0, 1};
    player->SetInputs(in);
    Frames(60);
    EXPECT_TRUE(a->GetBool("OnGround"));
    EXPECT_TRUE(a->GetBool("IsMoving"));
    EXPECT_FALSE(a->GetBool("Sprint"));
    EXPECT_NEAR(a->GetFloat("Forward"), 0.8f, 0.02f);
    EXPECT_NEAR(a->GetFloat("Stamina"), 0.45f, 0.01f);
    EXPECT_TRUE(a->applyRootMotion);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
    // Crouched the body drives the crouch parameter and the lower capsule.
    in.crouch = true;
    player->SetInputs(in);
    Frames(60);
    EXPECT_TRUE(a->GetBool("Crouch"));
    EXPECT_EQ(controller->CurAnimState(), AnimState::Crouch);
    EXPECT_LT(controller->Capsule()->Height(), controller->OriginalHeight() * 0.7f);
    // Stopped: nothing moves.
    in = Player::Inputs{};
    // Fresh inputs release the crouch together with the stick, so the capsule has to grow back to
    // its original height.
    player->SetInputs(in);
    Frames(60);
    EXPECT_FALSE(a->GetBool("IsMoving"));
    EXPECT_FALSE(a->GetBool("Crouch"));
    EXPECT_NEAR(controller->Capsule()->Height(), controller->OriginalHeight(), 0.02f);
}

TEST_F(HeroBody, FallDamage) {
    EXPECT_NEAR(Player::FallDamage(15, 70), 23.33f, 0.01f);
    EXPECT_EQ(Player::FallDamage(10, 70), 0.f);
    EXPECT_EQ(Player::FallDamage(-9, 70), 0.f);
    Ground({0, -0.5f, 0}, {40, 1, 40});
    Spawn({0, 0.02f, 0});
    Frames(10);
    // The landing below is compared with the value for 70, so the hero's mass has to be 70 for the
    // two to agree.
    ASSERT_NEAR(hero->GetComponent<engine::Rigidbody>()->Mass(), 70.f, 1e-4f);
    // A landing at 15 units per second through the body's own landing handler.
    controller->OnFallImpactCallback(Vec3{0, -15, 0});
    // The callback was given a downward velocity of -15, while FallDamage takes the speed as a
    // positive 15 and gives 0 for a negative one, so this also checks the handler's sign.
    EXPECT_NEAR(player->Health.Max - player->Health.Current, 23.33f, 0.01f);
    EXPECT_EQ(player->LastDamageType, DamageType::Collision);
}

}  // namespace

TEST_F(HeroBody, StandingStillFallsAsleepAndWakesToWalk) {
    // Held on the ground every frame, a person at rest must still sleep like any resting body.
    Ground({0, -0.5f, 0}, {400, 1, 400});
    Spawn({0, 0.02f, 0});
    Hold({0, 0, 0});
    auto* body = hero->GetComponent<engine::Rigidbody>();
    int asleepAt = -1;
    // Stops at the first sleeping frame; -1 left in asleepAt means that the body stayed awake for
    // the full 4 s.
    for (int i = 0; i < 60 * 4 && asleepAt < 0; ++i) {
        Frames(1);
        if (body->IsSleeping()) asleepAt = i;
    }
    ASSERT_GE(asleepAt, 0) << "still awake after 4 s standing";
    Frames(60);
    EXPECT_TRUE(body->IsSleeping()) << "woken while standing on";
    // Height at rest, the measure for the walk below: waking and walking must neither lift nor
    // sink the body.
    const float y = body->Position().y;

    Hold({0, 0, 1});
    const Vec3 from = body->Position();
    int awakeAfter = -1;
    // Three frames, a twentieth of a second, are allowed for waking. The new input has to rouse
    // the body, as the test gives it no push.
    for (int i = 0; i < 3 && awakeAfter < 0; ++i) {
        Frames(1);
        if (!body->IsSleeping()) awakeAfter = i;
    }
    ASSERT_GE(awakeAfter, 0) << "told to walk, still asleep";
    Frames(60);
    EXPECT_GT(body->Position().z - from.z, 1.f);
    EXPECT_NEAR(body->Position().y, y, 0.05f);

    // Stopping again: back to sleep once at rest.
    Hold({0, 0, 0});
    Frames(60 * 4);
    EXPECT_TRUE(body->IsSleeping());
}
