// The walking mechs on the game's own templates: the stick and the turn buttons as animator
// parameters and one-shot turns, the footstep timing, the shooting cone, the spider's tilt, the
// pitch and roll lock and the lent gun controller, deep water, the homing launcher, and the hero
// getting in and walking a big-foot down the street on its animations alone.
#include "camera/input/InputManager.h"
#include "camera/input/ThirdPersonInput.h"
#include "combat/HomingProjectile.h"
#include "combat/RangeWeaponProjectile.h"
#include "content/combat/CombatTemplates.h"
#include "content/hero/HeroPlacement.h"
#include "content/hero/HeroRagdoll.h"
#include "content/vehicles/MechTemplates.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/PoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"
#include "tests/engine/prefs/PrefsFixture.h"
#include "vehicles/DrivableMech.h"
#include "vehicles/MechAnimationController.h"
#include "vehicles/MechBigfootController.h"
#include "vehicles/MechGunController.h"
#include "vehicles/MechSpiderController.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

using Game::Mech::DrivableMech;
using Game::Mech::MechAnimationController;
using Game::Mech::MechGunController;
using Game::Mech::MechInputs;
using Game::Character::PlayerInteractionsManager;
using TorvaleGames::Mech::MechController;
using engine::GameObject;
using engine::Vec3;

namespace {

// Refreshes the input hub each frame, as the camera manager does.
class HubRefresher : public engine::Behaviour {
public:
    // Must be set before the first frame, since Update uses it without a check.
    Game::Character::InputManager* hub = nullptr;
    void Update() override { hub->GameUpdate(); }
};

// Sets up a world with a big-foot standing undriven at the origin, and the input chain that
// carries engine input to it. Tests either call Drive with no driver or bring a hero who boards
// through the action button. Some skip the frames and hand inputs straight to the animation
// controller. The models face against their transform's forward axis, so a mech's front is written
// as minus Forward throughout.
class MechTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
        engine::Input::Reset();
        engine::RegisterPhysicsLayers();
        engine::NavMesh::InstallStub();
        content::hero::RegisterHeroRagdoll();
        content::combat::RegisterCombatTemplates();
        content::vehicles::RegisterVehicleTemplates();
        GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        access = GameObject::Create("Access")->AddComponent<PlayerInteractionsManager>();
        GameObject* input = GameObject::Create("CameraInput");
        auto* hub = input->AddComponent<Game::Character::InputManager>();
        input->AddComponent<Game::Character::ThirdPersonInput>();
        // The hub is handed over right after the component is added, before any frame can run its
        // Update.
        input->AddComponent<HubRefresher>()->hub = hub;
        ground = GameObject::Create("Ground");
        ground->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
        ground->transform().SetPosition(Vec3(0.f, -0.5f, 0.f));
        ground->AddComponent<engine::BoxCollider>(Vec3(600.f, 1.f, 600.f));
        mech = Take(content::vehicles::kBigfootMech, Vec3(0.f));
        // The mech settles for half a second before a test drives it or brings up a hero.
        Run(0.5);
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::World::Reset();
        PrefsFixture::TearDown();
    }
    static void Run(double seconds) {
        // Rounded to the nearest frame, so a division that lands just under a whole number doesn't
        // lose one.
        for (int i = 0; i < int(seconds / 0.02 + 0.5); ++i) engine::World::Get().Frame(0.02);
    }
    static DrivableMech* Take(const char* templ, const Vec3& at) {
        return PoolManager::Instance()->GetFromPool<DrivableMech>(engine::Templates::Get(templ), at);
    }
    static void Press() {
        // One frame with the button down and one with it up make a complete press, so a second
        // call counts as a new press.
        engine::Input::SetButton(PlayerInteractionsManager::kActionButton, true);
        engine::World::Get().Frame(0.02);
        engine::Input::SetButton(PlayerInteractionsManager::kActionButton, false);
        engine::World::Get().Frame(0.02);
    }
    Game::Character::Player* HeroAtTheMech() {
        auto* hero = content::hero::BuildHero(Vec3(-4.5f, 0.05f, 0.f), 90.f)->GetComponent<Game::Character::Player>();
        // The access manager needs some frames to find the mech beside the hero. The tests check
        // LastDrivableVehicle before they press the button.
        Run(1.0);
        return hero;
    }
    // Gives null while nobody drives the mech, or if its controller is of another type.
    MechController* Controller() const { return dynamic_cast<MechController*>(mech->controller()); }
    engine::Animator* Animator() const { return mech->GetComponent<engine::Animator>(); }

    PlayerInteractionsManager* access = nullptr;
    GameObject* ground = nullptr;
    DrivableMech* mech = nullptr;
};

TEST(MechControllerMath, NormalizeValueMapsOneRangeOntoAnother) {
    struct Case {
        float value, minNew, maxNew, minOld, maxOld, expected;
    } cases[] = {
        {5.f, 0.f, 1.f, 0.f, 10.f, 0.5f},
        {0.f, 0.4f, 1.2f, 0.f, 1.f, 0.4f},
        {1.f, 0.4f, 1.2f, 0.f, 1.f, 1.2f},
        {2.f, 0.4f, 1.2f, 0.f, 1.f, 2.f},    // not clamped
        {-1.f, 1.f, 0.f, -1.f, 1.f, 1.f},   // a reversed range
        {0.25f, 10.f, 20.f, 0.f, 0.5f, 15.f},
    };
    // The value's place in the old range is carried to the new one. 0.25 lies halfway through 0 to
    // 0.5 and so becomes 15 between 10 and 20, while 2 runs past the end of 0 to 1 and gives 0.4 +
    // 2 x 0.8 = 2.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MechController::NormalizeValue(c.value, c.minNew, c.maxNew, c.minOld, c.maxOld), c.expected)
            << c.value << " from [" << c.minOld << "," << c.maxOld << "] to [" << c.minNew << "," << c.maxNew << "]";
}

TEST_F(MechTest, TheStickBecomesForwardAndTurnOfTheAnimator) {
    mech->Drive(nullptr);
    ASSERT_NE(Controller(), nullptr);
    struct Case {
        float h, v;
    } cases[] = {{0.f, 1.f}, {0.f, -0.5f}, {0.6f, 0.f}, {-1.f, 0.3f}, {0.f, 0.f}};
    for (const Case& c : cases) {
        engine::Input::SetAxis("Horizontal", c.h);
        engine::Input::SetAxis("Vertical", c.v);
        // Each case starts from the stick position of the one before, so the values are read only
        // after 20 frames and within 0.02.
        Run(0.4);  // the pad filter settles
        EXPECT_NEAR(Animator()->GetFloat("Forward"), c.v, 0.02f) << c.h << "," << c.v;
        EXPECT_NEAR(Animator()->GetFloat("Turn"), c.h, 0.02f) << c.h << "," << c.v;
        EXPECT_NEAR(Controller()->inputs().move.y, c.v, 0.02f);
    }
}

TEST_F(MechTest, TurnManoeuvresFireOncePerPressAndReArmOnlyWhenReleased) {
    auto* drive = mech->GetComponent<MechAnimationController>();
    engine::Animator* a = Animator();
    ASSERT_NE(drive, nullptr);
    a->SetEnabled(false);  // triggers stay raised for reading
    // With the animator off nothing uses up the triggers, so they are lowered by hand before each
    // step. Otherwise an earlier turn would read as fired again.
    auto reset = [&] {
        for (const char* t : {"Right90", "Left90", "Turn180"}) a->ResetTrigger(t);
    };
    struct Step {
        bool right, left;
        float forward;
        const char* fired;  // nullptr: none
        bool armedAfter;
    } steps[] = {
        {true, true, 0.f, "Right90", false},    // both held: the right turn only
        {true, false, 0.f, nullptr, false},     // still held: nothing more
        {false, false, -0.95f, nullptr, false}, // released, but the stick is pulled back
        {false, false, 0.f, nullptr, true},     // released and centred: armed
        {false, true, 0.f, "Left90", false},
        {false, false, 0.f, nullptr, true},
        {false, false, -0.85f, nullptr, true},  // short of the turn-back threshold
        {false, false, -0.9f, "Turn180", false},
        {false, false, -0.9f, nullptr, true},   // at the threshold it is armed again
    };
    int i = 0;
    for (const Step& s : steps) {
        reset();
        MechInputs in;
        in.right90 = s.right;
        in.left90 = s.left;
        in.move = engine::Vec2(0.f, s.forward);
        drive->Move(in);
        for (const char* t : {"Right90", "Left90", "Turn180"})
            EXPECT_EQ(a->GetBool(t), s.fired && std::string(s.fired) == t) << "step " << i << " " << t;
        EXPECT_EQ(drive->buttonsAvailableForUse, s.armedAfter) << "step " << i;
        ++i;
    }
    // A spider only walks.
    drive->isSpider = true;
    reset();
    MechInputs in;
    in.right90 = true;
    drive->Move(in);
    EXPECT_FALSE(a->GetBool("Right90"));
}

TEST_F(MechTest, TheBigfootsTurnsCarryItRoundByAQuarterAndAHalf) {
    mech->Drive(nullptr);
    Run(2.0);  // standing up
    auto frontOf = [&] { return -mech->transform().Forward(); };
    // Taken before the turn, because the front has to end up pointing where the right side was.
    const Vec3 right = -mech->transform().Right();  // its own right, facing -Z
    engine::Input::SetButton("TurnRight", true);
    Run(0.2);
    engine::Input::SetButton("TurnRight", false);
    Run(2.0);
    // A dot product above 0.99 means within about 8 degrees of the quarter turn.
    EXPECT_GT(glm::dot(frontOf(), right), 0.99f);
    const Vec3 before = frontOf();
    engine::Input::SetAxis("Vertical", -1.f);
    // The stick is held long enough to pass the input filter and the turn-back threshold, then let
    // go so that the half turn can play out.
    Run(0.3);
    engine::Input::SetAxis("Vertical", 0.f);
    Run(3.0);
    EXPECT_LT(glm::dot(frontOf(), before), -0.99f);
    // Turned on the spot: it stood where it was.
    EXPECT_LT(glm::length(mech->transform().Position() * Vec3(1.f, 0.f, 1.f)), 0.5f);
}

TEST_F(MechTest, MakeShootOnlyWhileStandingWithFireHeld) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->AddComponent<engine::Camera>();
    // The tag marks this as the main camera, whose view decides whether the guns may fire.
    camGo->SetTag("MainCamera");
    mech->Drive(nullptr);
    // The view over the mech's front: a shot the guns may take.
    camGo->transform().SetRotation(engine::math::LookRotation(-mech->transform().Forward()));
    // The limit is off by default, and without it the last check, with the view turned away, would
    // prove nothing.
    mech->GunController()->LimitedShotDirections = true;
    auto* drive = mech->GetComponent<MechAnimationController>();
    struct Case {
        engine::Vec2 move;
        bool fire, shoot;
    } cases[] = {{{0.f, 0.f}, true, true},   {{0.f, 0.f}, false, false}, {{0.f, 0.5f}, true, false},
                 {{0.2f, 0.f}, true, false}, {{0.f, -0.5f}, true, true}, {{0.05f, 0.05f}, true, true}};
    for (const Case& c : cases) {
        MechInputs in;
        in.move = c.move;
        in.fire = c.fire;
        drive->Move(in);
        EXPECT_EQ(drive->makeShoot, c.shoot) << c.move.x << "," << c.move.y << " fire " << c.fire;
        EXPECT_EQ(Animator()->GetBool("MakeShoot"), c.shoot);
    }
    // Standing, firing, but the view looks out of the guns' cone.
    camGo->transform().SetRotation(engine::math::LookRotation(mech->transform().Forward()));
    MechInputs in;
    in.fire = true;
    drive->Move(in);
    EXPECT_FALSE(drive->makeShoot);
}

TEST_F(MechTest, ATurnSoundSilencesTheFootstepsForItsLength) {
    mech->Drive(nullptr);
    auto* big = dynamic_cast<TorvaleGames::Mech::MechBigfootController*>(Controller());
    ASSERT_NE(big, nullptr);
    ASSERT_NE(big->toBackRotation, nullptr);
    // The silent time follows from the clip, so the waits below are worked out from its length
    // instead of being fixed.
    const float length = float(big->toBackRotation->length());
    // Pulled back short of the half turn: its sound plays, the animator gets no trigger.
    engine::Input::SetAxis("Vertical", -0.85f);
    Run(0.4);
    // The turn sound has started the timer, and no footstep may be scheduled while it runs.
    EXPECT_GT(big->timerForSpecialSound, 0.f);
    EXPECT_FALSE(big->StepScheduled());
    EXPECT_LE(big->timerForSpecialSound, length);
    // Walking is asked for now, so that only the timer can be holding the footsteps back.
    engine::Input::SetAxis("Vertical", 0.5f);
    // The first wait ends while the timer is still running, and the half second after it carries
    // past the end.
    Run(length - 0.3);
    EXPECT_FALSE(big->StepScheduled());
    Run(0.5);
    EXPECT_LE(big->timerForSpecialSound, 0.f);
    // Depending on the frame, the next step may be waiting or already sounding, so either will do.
    EXPECT_TRUE(big->StepScheduled() || big->EngineAudioSource->isPlaying());
}

TEST_F(MechTest, ShotsAreHeldToTheConeRoundTheWayTheMechFaces) {
    mech->Drive(nullptr);
    MechGunController* gun = mech->GunController();
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->DirectionPermittedForShooting(mech->transform().Forward()));  // no cone by default
    gun->LimitedShotDirections = true;
    // Several headings show that the cone turns with the mech and isn't tied to the world's axes.
    for (float heading : {0.f, 90.f, 215.f}) {
        mech->transform().SetRotation(engine::math::Euler(0.f, heading, 0.f));
        const Vec3 front = -mech->transform().Forward();
        // Turns the front about the vertical by the given degrees, leaving its height as it is.
        auto turned = [&](float deg) { return engine::math::Euler(0.f, deg, 0.f) * front; };
        SCOPED_TRACE(heading);
        EXPECT_FALSE(gun->DirectionPermittedForShooting(-front));  // along its forward axis
        EXPECT_TRUE(gun->DirectionPermittedForShooting(front));
        EXPECT_TRUE(gun->DirectionPermittedForShooting(turned(20.f)));
        // 24 degrees to the side is allowed and 30 is refused, so the limit lies between them.
        EXPECT_TRUE(gun->DirectionPermittedForShooting(turned(-24.f)));
        EXPECT_FALSE(gun->DirectionPermittedForShooting(turned(30.f)));
        EXPECT_FALSE(gun->DirectionPermittedForShooting(turned(-30.f)));
        EXPECT_FALSE(gun->DirectionPermittedForShooting(turned(90.f)));
        // Aiming 0.6 down for 1 ahead is a drop of about 31 degrees, more than is allowed
        // sideways, yet it is permitted. Height isn't held to the same limit.
        EXPECT_TRUE(gun->DirectionPermittedForShooting(front + Vec3(0.f, -0.6f, 0.f)));  // down at the street
    }
}

TEST_F(MechTest, DrivingHoldsPitchAndRollAndLendsTheGunsUntilTheMechIsLeft) {
    engine::Rigidbody* body = mech->MainRigidbody();
    EXPECT_EQ(body->Constraints(), 0u);
    mech->Drive(nullptr);
    // Only pitch and roll are locked. Yaw must stay free or the mech could not turn.
    EXPECT_EQ(body->Constraints(),
              uint32_t(engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ));
    MechGunController* gun = mech->GunController();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->transform().Parent(), &mech->transform());
    ASSERT_NE(gun->rangedWeapon1(), nullptr);
    ASSERT_NE(gun->rangedWeapon2(), nullptr);
    ASSERT_NE(gun->launcher(), nullptr);
    EXPECT_EQ(gun->rangedWeapon1()->transform().Parent(), &mech->LasergunPoint1->transform());
    // The laser hangs from its mount, but the launcher is placed beside its mount, under the same
    // parent, and uses the mount as its muzzle.
    EXPECT_EQ(gun->launcher()->transform().Parent(), mech->LauncherPoint1->transform().Parent());
    EXPECT_EQ(gun->launcher()->Muzzle.Get(), mech->LauncherPoint1.Get());
    // Both objects are noted before the mech is left, since GunController gives null afterwards
    // and there would be no way to reach them.
    GameObject* gunObject = &gun->gameObject();
    GameObject* laser = &gun->rangedWeapon1()->gameObject();
    mech->GetOut();
    EXPECT_EQ(body->Constraints(), 0u);
    EXPECT_EQ(mech->GunController(), nullptr);
    EXPECT_FALSE(PoolManager::Instance()->IsInUse(gunObject));
    EXPECT_FALSE(PoolManager::Instance()->IsInUse(laser));
    // The gun controller went back to the pool and was not destroyed, so the old pointer can still
    // be read. It must no longer refer to the mech.
    EXPECT_EQ(gun->currentMech(), nullptr);
    // Again: a gun controller from the pool, set up afresh.
    mech->Drive(nullptr);
    ASSERT_NE(mech->GunController(), nullptr);
    // Its link to the mech was cleared on leaving, so driving again has to set it anew.
    EXPECT_EQ(mech->GunController()->currentMech(), mech);
    mech->GetOut();
}

TEST_F(MechTest, TheSpiderEasesOntoTheSlopeUnderItAndUprightOverNothing) {
    // A 12 degree ramp under the spider.
    auto* ramp = GameObject::Create("Ramp");
    ramp->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
    // The ramp is one unit thick and tilted by 12 degrees, so at its centre its top is about 0.51
    // up. The spider, taken at 0.6, starts just above it.
    ramp->transform().SetPositionAndRotation(Vec3(40.f, 0.f, 0.f), engine::math::Euler(0.f, 0.f, 12.f));
    ramp->AddComponent<engine::BoxCollider>(Vec3(30.f, 1.f, 30.f));
    DrivableMech* spider = Take(content::vehicles::kSpiderMech, Vec3(40.f, 0.6f, 0.f));
    Run(0.5);
    spider->Drive(nullptr);
    auto* c = dynamic_cast<TorvaleGames::Mech::MechSpiderController*>(spider->controller());
    ASSERT_NE(c, nullptr);
    Run(3.0);
    const Vec3 normal = ramp->transform().Up();
    EXPECT_GT(glm::dot(spider->transform().Up(), normal), 0.995f);
    // The target must match the slope to within about 2.6 degrees. The body only eases towards it
    // and is allowed about 5.7.
    EXPECT_GT(glm::dot(c->targetRotation * Vec3(0.f, 1.f, 0.f), normal), 0.999f);
    // Its top turns its guns (the model's front) the way the camera looks.
    GameObject* camGo = GameObject::Create("Camera");
    camGo->AddComponent<engine::Camera>();
    camGo->SetTag("MainCamera");
    // The camera was made after the controller, so it is handed over directly.
    c->cameraTransform = camGo;
    const Vec3 look = glm::normalize(Vec3(1.f, -0.2f, 1.f));
    // The camera stands nine metres back along its view and three up, looking past the spider.
    camGo->transform().SetPositionAndRotation(spider->transform().Position() - look * 9.f + Vec3(0.f, 3.f, 0.f),
                                              engine::math::LookRotation(look));
    Run(0.1);
    const Vec3 guns = -spider->rotatedPart->transform().Forward();
    // Height is taken out of both directions so that only the heading counts. The guns' direction
    // isn't made unit length again, so a strong tilt would lower the result too.
    EXPECT_GT(glm::dot(guns * Vec3(1.f, 0.f, 1.f), glm::normalize(look * Vec3(1.f, 0.f, 1.f))), 0.98f);
    // Lifted clear of anything within the ray's reach: back to upright, facing the world's way.
    spider->MainRigidbody()->SetUseGravity(false);
    spider->MainRigidbody()->SetVelocity(Vec3(0.f));
    spider->transform().SetPosition(Vec3(40.f, 30.f, 0.f));
    Run(2.0);
    // The target is exactly upright once the ray finds nothing, while the body, still easing, may
    // be up to 2 degrees off.
    EXPECT_LT(engine::math::Angle(c->targetRotation, engine::Quat(1.f, 0.f, 0.f, 0.f)), 0.01f);
    EXPECT_LT(engine::math::Angle(spider->transform().Rotation(), engine::Quat(1.f, 0.f, 0.f, 0.f)), 2.f);
}

TEST_F(MechTest, TheLauncherHomesOnAnEntityOrAPoint) {
    mech->Drive(nullptr);
    Game::Weapons::RangeWeaponProjectile* launcher = mech->GunController()->launcher();
    ASSERT_NE(launcher, nullptr);
    auto* target = GameObject::Create("Target")->AddComponent<Game::Character::HitEntity>();
    Run(2.0);  // the launcher's first cooldown
    // Missiles that have gone inactive are passed over. The last active one in the search order is
    // returned, or null if there is none.
    auto lastMissile = [] {
        Game::Weapons::HomingProjectile* last = nullptr;
        for (auto* m : engine::World::Get().FindObjectsOfType<Game::Weapons::HomingProjectile>())
            if (m->gameObject().ActiveInHierarchy()) last = m;
        return last;
    };
    launcher->HomingAttack(nullptr, target);
    Game::Weapons::HomingProjectile* m = lastMissile();
    ASSERT_NE(m, nullptr);
    // A shot at an entity sets the target and its flag, and the shot at a point further down sets
    // the position and another flag.
    EXPECT_TRUE(m->haveTarget);
    EXPECT_EQ(m->currentTarget.Get(), target);
    // The recharge is ended by hand and three more seconds pass, so that the second shot isn't
    // refused.
    launcher->RechargeFinish();
    Run(3.0);
    const Vec3 point(10.f, 2.f, -30.f);
    launcher->HomingAttack(nullptr, point);
    m = lastMissile();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->havePosition);
    EXPECT_EQ(m->endPosition, point);
}

TEST_F(MechTest, DeepWaterPutsTheHeroOut) {
    Game::Character::Player* hero = HeroAtTheMech();
    // The button boards whatever vehicle the access manager last found, so this has to hold before
    // the press.
    ASSERT_EQ(access->LastDrivableVehicle.Get(), mech);
    Press();
    ASSERT_TRUE(access->inVehicle());
    auto* water = GameObject::Create("Water");
    water->SetLayer(engine::PhysicsLayer::Water);
    // The box is 8 high and centred at 4, so the water reaches from the ground up to 8 and covers
    // the mech. As a trigger it pushes nothing.
    water->transform().SetPosition(Vec3(0.f, 4.f, 0.f));
    water->AddComponent<engine::BoxCollider>(Vec3(40.f, 8.f, 40.f))->SetIsTrigger(true);
    Run(1.5);
    EXPECT_TRUE(mech->DeepInWater);
    // No button was pressed. The water alone ends the ride, takes the controller away and detaches
    // the hero from the mech.
    EXPECT_FALSE(access->inVehicle());
    EXPECT_EQ(mech->controller(), nullptr);
    EXPECT_EQ(hero->transform().Parent(), nullptr);
}

TEST_F(MechTest, TheHeroGetsInAndWalksABigfootOnItsAnimationsAlone) {
    Game::Character::Player* hero = HeroAtTheMech();
    ASSERT_EQ(access->LastDrivableVehicle.Get(), mech);
    // Both counters run on across tests, so they are compared by how much they change.
    const double walkedBefore = DrivableMech::MechRunStats().metresWalked;
    const double drivenBefore = Game::Vehicle::DrivableVehicle::RunStats().metresDriven;
    Press();
    ASSERT_TRUE(access->inVehicle());
    EXPECT_EQ(hero->transform().Parent(), &mech->transform());
    Run(2.0);  // standing up
    // Start and front are taken after the mech has stood up, so that movement from getting up
    // doesn't count as walking.
    const Vec3 start = mech->transform().Position();
    const Vec3 front = -mech->transform().Forward();
    engine::Input::SetAxis("Vertical", 1.f);
    Run(5.0);
    const Vec3 moved = mech->transform().Position() - start;
    // Five seconds of walking must carry it more than 8 metres ahead and less than 1 to the side.
    EXPECT_GT(glm::dot(moved, front), 8.f);
    EXPECT_LT(std::fabs(glm::dot(moved, mech->transform().Right())), 1.f);
    EXPECT_GT(mech->transform().Up().y, 0.999f);
    // The animation moves the mech along the ground, and its root must neither climb nor sink by
    // more than 0.1 on the way.
    EXPECT_NEAR(mech->transform().Position().y, 0.f, 0.1f);
    EXPECT_GT(DrivableMech::MechRunStats().metresWalked - walkedBefore, 8.0);
    EXPECT_EQ(Game::Vehicle::DrivableVehicle::RunStats().metresDriven, drivenBefore);  // walked, not driven
    // Let go, it stands; out, it sits down and its animator rests.
    engine::Input::SetAxis("Vertical", 0.f);
    Run(1.0);
    // Only the horizontal speed counts, so small vertical movements on the ground don't matter.
    EXPECT_LT(glm::length(mech->MainRigidbody()->Velocity() * Vec3(1.f, 0.f, 1.f)), 0.3f);
    Press();
    EXPECT_FALSE(access->inVehicle());
    EXPECT_EQ(hero->transform().Parent(), nullptr);
    // The animator stays on until the mech has sat down, so it is checked only after 3.5 seconds.
    Run(3.5);
    EXPECT_FALSE(Animator()->Enabled());
    // The pitch and roll lock goes with the driver, and the mech still has to stay upright without
    // it.
    EXPECT_EQ(mech->MainRigidbody()->Constraints(), 0u);
    EXPECT_GT(mech->transform().Up().y, 0.99f);
}

}  // namespace
