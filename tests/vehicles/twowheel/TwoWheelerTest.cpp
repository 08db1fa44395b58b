// Motorcycles and bicycles ridden by the hero on the game's own templates: mounting at any speed,
// the exit sides, leaning through a slalom, the rider thrown by a hard knock, pedalling on stamina.
#include "combat/BaseNPC.h"
#include "combat/DriverStatus.h"
#include "content/combat/CombatTemplates.h"
#include "content/hero/HeroPlacement.h"
#include "content/hero/HeroRagdoll.h"
#include "content/traffic/TrafficTemplates.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/PoolManager.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"
#include "tests/engine/prefs/PrefsFixture.h"
#include "vehicles/BikeController.h"
#include "vehicles/DrivableBike.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/DrivableMotorcycle.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/MotorcycleController.h"
#include "vehicles/VehicleStatus.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Game::Vehicle;
using Game::Character::PlayerInteractionsManager;
using engine::GameObject;
using engine::Vec3;

namespace {

// Each test gets a world built from nothing, with a pool, the interactions manager, flat ground
// and a hero. Vehicles are taken at the origin by default, and the hero waits 20 units to the
// side, out of their way until Mount moves him.
class TwoWheelerTest : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        engine::World::Reset();
        engine::Input::Reset();
        engine::RegisterPhysicsLayers();
        engine::NavMesh::InstallStub();
        content::hero::RegisterHeroRagdoll();
        // Take looks its templates up by name, so they have to be registered before a test body
        // runs.
        content::vehicles::RegisterVehicleTemplates();
        content::combat::RegisterCombatTemplates();
        content::traffic::RegisterTrafficTemplates();
        GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        access = GameObject::Create("Access")->AddComponent<PlayerInteractionsManager>();
        // The box is 1 unit thick and centred at -0.5, which puts its top face at y = 0, the
        // height the vehicles are placed at.
        Box("Ground", Vec3(0.f, -0.5f, 0.f), Vec3(2000.f, 1.f, 2000.f));
        hero = content::hero::BuildHero(Vec3(-20.f, 0.05f, 0.f), 0.f)->GetComponent<Game::Character::Player>();
        Run(0.1);
    }
    // The world goes before the prefs fixture, the reverse of the order in SetUp.
    void TearDown() override {
        engine::Input::Reset();
        engine::World::Reset();
        PrefsFixture::TearDown();
    }

    // A fresh world for the next case of a table.
    void Restart() {
        // The pair also replaces access and hero. A vehicle or rider pointer taken before the
        // restart belongs to the old world and must be taken again.
        TearDown();
        SetUp();
    }
    static GameObject* Box(const char* name, const Vec3& at, const Vec3& size) {
        auto* go = GameObject::Create(name);
        // The exit test builds its mask from this layer, so walls on another layer would not count
        // as blocking there.
        go->SetLayer(engine::PhysicsLayer::SimpleStaticObject);
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>(size);
        return go;
    }
    template <typename Kind>
    Kind* Take(const char* model, const Vec3& at = Vec3(0.f), float yaw = 0.f) {
        // Kind may be the base class too: the AI rider test takes motorcycles and the bicycle
        // alike as DrivableVehicle.
        return PoolManager::Instance()->GetFromPool<Kind>(
            engine::Templates::Get(content::vehicles::TwoWheelerTemplateName(model)), at,
            engine::math::Euler(0.f, yaw, 0.f));
    }
    // Straight onto the saddle, as when the walk to it ends.
    void Mount(DrivableVehicle* v) {
        hero->transform().SetPosition(v->transform().Position() + v->transform().Right() * 0.9f);
        access->LastDrivableVehicle = v;
        access->InteractionWithVehicle();
        // A failed ASSERT returns from this helper alone. The calling test is marked as failed but
        // still runs on, without a mounted hero.
        ASSERT_TRUE(access->inVehicle());
    }
    static void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame count, so a quotient that lands just under a
        // whole number does not lose a frame: 0.1 s gives 5 frames.
        for (int i = 0; i < int(seconds / 0.02 + 0.5); ++i) engine::World::Get().Frame(0.02);
    }
    // The axes keep their values over the following frames, so the slalom can steer through 60
    // frames on one call.
    static void Press(float vertical, float horizontal) {
        engine::Input::SetAxis("Vertical", vertical);
        engine::Input::SetAxis("Horizontal", horizontal);
    }
    // Roll in degrees, -180..180.
    static float Roll(const DrivableVehicle* v) {
        // Angles above 180 wrap to negative ones, so 350 becomes -10 and a small lean to either
        // side has a small absolute value.
        float z = engine::math::EulerAngles(v->transform().Rotation()).z;
        return z > 180.f ? z - 360.f : z;
    }
    // Being out of the saddle is not enough: a rider who simply got off has no ragdoll and does
    // not count as thrown.
    bool Thrown() const { return !access->inVehicle() && hero->CurrentRagdoll() != nullptr; }

    PlayerInteractionsManager* access = nullptr;
    Game::Character::Player* hero = nullptr;
};

TEST_F(TwoWheelerTest, AParkedMotorcycleStandsAndCanBeMountedAtAnySpeedUnlikeACar) {
    auto* moto = Take<DrivableMotorcycle>("ShadowFighter");
    Run(1.5);
    // An up axis of 0.98 allows a tilt of about 11 degrees.
    EXPECT_GT(moto->transform().Up().y, 0.98f);  // on its stand
    EXPECT_NEAR(moto->transform().Position().y, 0.f, 0.08f);
    auto* car = PoolManager::Instance()->GetFromPool<DrivableCar>(
        engine::Templates::Get(content::vehicles::CarTemplateName("Pregunta")), Vec3(10.f, 0.f, 0.f));
    // 19.9 and 20 lie on either side of the car's limit, and 20 itself is already refused. No
    // frame runs between setting the velocity and asking, so friction cannot shift the value.
    for (float speed : {0.f, 19.9f, 20.f, 40.f}) {
        moto->MainRigidbody()->SetVelocity(Vec3(0.f, 0.f, speed));
        car->MainRigidbody()->SetVelocity(Vec3(0.f, 0.f, speed));
        EXPECT_TRUE(moto->IsAbleToEnter()) << speed;
        EXPECT_EQ(car->IsAbleToEnter(), speed < 20.f) << speed;
    }
}

TEST_F(TwoWheelerTest, ExitSidesFollowTheMotorcyclesOwnPoints) {
    auto* moto = Take<DrivableMotorcycle>("MotoCrosser");
    Run(0.5);
    const Vec3 c = moto->transform().Position();
    const Vec3 entry0 = moto->VehiclePoints.EnterFromPositions[0]->transform().Position();
    const Vec3 entry1 = moto->VehiclePoints.EnterFromPositions[1]->transform().Position();
    ASSERT_GT(entry0.x, c.x);  // entry 0 on the side of the right axis
    // At yaw 0 the right axis is +x, and entry 0 lies there, yet the motorcycle calls that side
    // left. The flag of GetExitPosition follows the same naming.
    EXPECT_TRUE(moto->PointOnTheLeft(entry0));
    EXPECT_EQ(moto->GetExitPosition(true), entry0);
    EXPECT_EQ(moto->GetExitPosition(false), entry1);

    const uint32_t mask = 1u << engine::PhysicsLayer::SimpleStaticObject;
    struct Case {
        bool left, right;
        bool blocked;
        Vec3 offset;
    };
    // With no wall the offset is zero. One wall sends the rider to the entry point on the other
    // side: a wall at -x gives entry 0, a wall at +x gives entry 1. Walls on both sides count as
    // blocked, and the offset then points straight up by ExitUpMinDistance.
    const Case cases[] = {
        {false, false, false, Vec3(0.f)},
        {true, false, false, entry0 - c},
        {false, true, false, entry1 - c},
        {true, true, true, Vec3(0.f, moto->ExitUpMinDistance, 0.f)},
    };
    for (const Case& k : cases) {
        GameObject* l = k.left ? Box("WallL", c + Vec3(-0.8f, 1.f, 0.f), Vec3(0.2f, 2.f, 4.f)) : nullptr;
        GameObject* r = k.right ? Box("WallR", c + Vec3(0.8f, 1.f, 0.f), Vec3(0.2f, 2.f, 4.f)) : nullptr;
        engine::World::Get().Frame(0.02);
        // No case expects 9 on its axes, so an offset that the call leaves unwritten fails the
        // comparison, even where zero is expected.
        Vec3 offset(9.f);
        EXPECT_EQ(moto->IsDoorBlockedOffset(mask, offset, false), k.blocked) << k.left << k.right;
        EXPECT_LT(glm::length(offset - k.offset), 1e-3f) << k.left << k.right;
        if (l) engine::World::Get().Destroy(l);
        if (r) engine::World::Get().Destroy(r);
        // A frame passes after the walls are removed, so the next case does not meet them.
        engine::World::Get().Frame(0.02);
    }
}

TEST_F(TwoWheelerTest, ASlalomAtSpeedStaysWithinFortyDegreesOfRoll) {
    auto* moto = Take<DrivableMotorcycle>("ShadowFighter");
    Run(0.5);
    Mount(moto);
    Press(1.f, 0.f);
    Run(4.0);
    EXPECT_GT(moto->Speed(), 35.f);
    float maxRoll = 0.f;
    for (int gate = 0; gate < 8; ++gate) {
        // Each gate lasts 60 frames of 0.02 s, or 1.2 s, and full steering changes sides from one
        // gate to the next.
        Press(0.4f, gate % 2 ? 1.f : -1.f);
        for (int i = 0; i < 60; ++i) {
            engine::World::Get().Frame(0.02);
            // The roll is sampled on each frame, so a short peak in the middle of a change of side
            // counts as well.
            maxRoll = std::max(maxRoll, std::fabs(Roll(moto)));
        }
    }
    EXPECT_LE(maxRoll, 40.f);
    EXPECT_GT(maxRoll, 10.f);  // it does lean into the turns
    EXPECT_TRUE(access->inVehicle());
    // 0.7 is the cosine of about 45 degrees, so the bike must also finish the run upright.
    EXPECT_GT(moto->transform().Up().y, 0.7f);
}

// A traffic rider steadies the bike's lean every frame: standing still, with the lean where it is
// steered to, the bike must still fall asleep, and a lean asked of it must move and wake it.
TEST_F(TwoWheelerTest, AStandingBikeSteadiedEveryFrameSleepsAndLeansWhenSteered) {
    for (const char* model : {"ShadowFighter", "MotoCrosser"}) {
        Restart();
        auto* moto = Take<DrivableMotorcycle>(model);
        moto->ConstraintsSetup(true);  // roll held, as when a rider is on
        engine::Rigidbody* body = moto->MainRigidbody();
        ASSERT_NE(body, nullptr);
        // The lean it settles to, then steered to exactly that lean.
        Run(1.0);
        // A steer value asks for a lean of minus half its size. A bike resting at a roll of 1.5
        // degrees is therefore steered with -3, which asks for the lean it already has.
        const float steer = -2.f * Roll(moto);
        bool slept = false;
        // The body has up to 300 frames, or 6 s, to fall asleep while it is being steadied.
        for (int i = 0; i < 300 && !slept; ++i) {
            moto->SteerStabilization(steer);
            engine::World::Get().Frame(0.02);
            slept = body->IsSleeping();
        }
        ASSERT_TRUE(slept) << model;
        const engine::Quat rest = moto->transform().Rotation();
        for (int i = 0; i < 50; ++i) {
            // The steer changes by LeanTolerance, which is half the tolerance once turned into
            // lean.
            moto->SteerStabilization(steer + 2.f * moto->LeanTolerance * 0.5f);  // within the tolerance
            engine::World::Get().Frame(0.02);
        }
        EXPECT_TRUE(body->IsSleeping()) << model;
        // The comparison is exact: steadying within the tolerance must not turn the sleeping bike
        // at all.
        EXPECT_EQ(moto->transform().Rotation(), rest) << model;

        const float before = Roll(moto);
        moto->SteerStabilization(steer + 20.f);  // a lean of ten degrees more to the left
        // No frame has run yet, so the call itself must have turned the bike by more than a
        // degree.
        EXPECT_LT(Roll(moto), before - 1.f) << model;
        engine::World::Get().Frame(0.02);
        EXPECT_FALSE(body->IsSleeping()) << model;
    }
}

TEST_F(TwoWheelerTest, AWallHitThrowsTheRiderOnlyWhenHardEnough) {
    struct Case {
        float speed;
        bool thrown;
    };
    bool first = true;
    for (Case k : {Case{16.f, true}, Case{9.f, false}}) {
        SCOPED_TRACE(k.speed);
        if (!first) Restart();
        first = false;
        auto* moto = Take<DrivableMotorcycle>("ShadowFighter");
        Box("Wall", Vec3(0.f, 2.f, 12.f), Vec3(6.f, 4.f, 1.f));
        Run(0.5);
        Mount(moto);
        // With no throttle, the speed at the wall comes from the velocity set below. The wall's
        // near face is at z = 11.5, about 1.3 s away at 9 units a second, so the 2 s run covers
        // the hit.
        Press(0.f, 0.f);
        moto->MainRigidbody()->SetVelocity(Vec3(0.f, 0.f, k.speed));
        Run(2.0);
        EXPECT_EQ(Thrown(), k.thrown);
        // A rider who stays on must also have been stopped by the wall rather than carried through
        // it.
        if (!k.thrown) EXPECT_LT(moto->transform().Position().z, 12.f);
    }
}

// An AI rider (a police crew look-alike) falls off a two-wheeler as a ragdoll when he is
// shot or when the bike hits something harder than 10; a softer knock keeps him on.
TEST_F(TwoWheelerTest, AnAIRiderFallsOffWhenHitOrOnAHardImpact) {
    struct Case {
        const char* what;
        const char* model;
        float wallSpeed;  // 0: shot instead
        bool falls;
    };
    bool first = true;
    for (const Case& k : {Case{"shot off a motorcycle", "ShadowFighter", 0.f, true},
                          Case{"motorcycle into a wall at 14", "ShadowFighter", 14.f, true},
                          Case{"motorcycle nudging a wall at 6", "ShadowFighter", 6.f, false},
                          Case{"shot off a bicycle", "Bike", 0.f, true},
                          Case{"bicycle into a wall at 13", "Bike", 13.f, true}}) {
        SCOPED_TRACE(k.what);
        if (!first) Restart();
        first = false;
        auto* bike = Take<DrivableVehicle>(k.model);
        ASSERT_NE(bike, nullptr);
        Box("Wall", Vec3(0.f, 2.f, 8.f), Vec3(6.f, 4.f, 1.f));
        Run(0.5);
        auto* rider = PoolManager::Instance()->GetFromPool<DummyDriver>(
            engine::Templates::Get(content::traffic::kPoliceDummyDriverTemplate), Vec3(0.f));
        ASSERT_NE(rider, nullptr);
        // The rider is placed under the bike before InitDriver, as he would be for a seated crew.
        rider->transform().SetParent(&bike->transform());
        rider->InitDriver(bike);
        bike->ConstraintsSetup(true);
        ASSERT_TRUE(rider->DriverOnVehicle());
        if (k.wallSpeed > 0.f) {
            bike->MainRigidbody()->SetVelocity(Vec3(0.f, 0.f, k.wallSpeed));
            // The wall's near face is at z = 7.5. Even at 6 units a second the bike would cover 9
            // units in this time, so the soft knock happens too.
            Run(1.5);
        } else {
            Game::Enemy::DriverStatus* seat = rider->DriverStatus.Get();
            ASSERT_NE(seat, nullptr);
            seat->OnHit(Game::Character::DamageType::Bullet, hero,
                        5.f, seat->transform().Position(), Vec3(0.f, 0.f, 1.f), 0.f);
            Run(0.2);
        }
        EXPECT_EQ(!rider->DriverOnVehicle(), k.falls);
        // The rider and the bike each keep their own record of who is seated, and the two must
        // agree.
        EXPECT_EQ(bike->CurrentDriver.Get() == nullptr, k.falls);
        // The one who fell is out on the street as a character of his own (a ragdoll where his
        // body has one).
        int down = 0;
        // Spares waiting in the pool and anyone still under the bike are left out. Exactly one
        // character must remain after a fall, so a rider who vanished or was doubled fails the
        // test.
        for (auto* npc : engine::FindObjectsOfType<Game::Enemy::BaseNPC>())
            if (PoolManager::Instance()->IsInUse(&npc->gameObject()) && !npc->transform().IsChildOf(bike->transform()))
                ++down;
        EXPECT_EQ(down, k.falls ? 1 : 0);
    }
}

TEST_F(TwoWheelerTest, AnImpactThrowsFromFifteenOnAMotorcycleAndFromFourteenPointEightOnABicycle) {
    struct Case {
        const char* model;
        float impact;
        bool thrown;
    };
    bool first = true;
    for (Case k : {Case{"ShadowFighter", 15.f, true}, Case{"ShadowFighter", 14.9f, false},
                   Case{"ShadowFighter", -15.f, true}, Case{"Bike", 14.8f, true}, Case{"Bike", 14.7f, false}}) {
        SCOPED_TRACE(std::string(k.model) + " " + std::to_string(k.impact));
        if (!first) Restart();
        first = false;
        // The two branches return unrelated pointer types, so one is cast to the base to give the
        // expression a common type.
        DrivableVehicle* v = std::string(k.model) == "Bike" ? static_cast<DrivableVehicle*>(Take<DrivableBike>(k.model))
                                                            : Take<DrivableMotorcycle>(k.model);
        Run(0.5);
        Mount(v);
        Run(1.0);
        ASSERT_NE(v->controller(), nullptr);
        // The impact is handed straight to the controller, because a real collision could not be
        // set finely enough to tell 14.9 from 15. The case at -15 shows that the sign does not
        // matter.
        v->controller()->DropFromSpeed(k.impact);
        Run(0.1);
        EXPECT_EQ(Thrown(), k.thrown);
    }
}

TEST_F(TwoWheelerTest, ABicyclePedalsOnStaminaTakesNoKnocksAndBrakesWhenTired) {
    auto* bike = Take<DrivableBike>("Bike");
    Run(0.5);
    Mount(bike);
    Run(1.5);  // seated
    // A controller of another kind gives null here, and the next assertion ends the test.
    auto* c = dynamic_cast<BikeController*>(bike->controller());
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->Crashed());
    hero->stats.stamina.Current = 50.f;
    Press(1.f, 0.f);
    Run(2.0);
    EXPECT_GT(bike->Speed(), 5.f);
    EXPECT_LT(hero->stats.stamina.Current, 49.f);  // pedalling costs
    hero->stats.stamina.Current = 10.f;
    Run(0.1);
    // The forward axis is still pressed, so the lack of stamina is what brings the motor input to
    // zero.
    EXPECT_EQ(c->MotorInput(), 0.f);  // too tired to pedal
    EXPECT_EQ(c->RearWheel()->MotorTorque(), 0.f);
    Press(-1.f, 0.f);
    Run(0.1);
    EXPECT_TRUE(c->BrakingNow());  // braking needs no stamina
    EXPECT_GT(c->RearWheel()->BrakeTorque(), 0.f);

    const float health = bike->GetVehicleStatus()->Health.Current;
    // The wall stands 3 units ahead of wherever the bike has got to, so at 6 units a second it is
    // reached in about half a second.
    Box("Wall", bike->transform().Position() + bike->transform().Forward() * 3.f + Vec3(0.f, 1.f, 0.f),
        Vec3(6.f, 2.f, 0.5f));
    // Releasing the axis ends the braking, which would otherwise slow the bike before the wall.
    Press(0.f, 0.f);
    bike->MainRigidbody()->SetVelocity(bike->transform().Forward() * 6.f);
    Run(1.0);
    // The health must match exactly, since even a small loss would mean that the knock was
    // counted.
    EXPECT_EQ(bike->GetVehicleStatus()->Health.Current, health);
}

}  // namespace
