// A vehicle's status and its rules on the game's own car template: the smoke stages, wall hits,
// burning to a wreck and back to a fresh car, contacts given and taken, the exit geometry and the
// inertia of the status box.
#include "content/vehicles/VehicleTemplates.h"
#include "core/PoolManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "missions/GameEventManager.h"
#include "vehicles/DestroyedCar.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleStatus.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Game::Vehicle;
using engine::GameObject;
using engine::Vec3;
namespace L = engine::PhysicsLayer;
using Game::GlobalComponent::Qwest::GameEventManager;

namespace {

// Puts pooled cars from the game's own templates through damage, fire, contacts and exits, and
// checks health, smoke stage, pool counts and the log of enter and exit events. SetUp has to
// register the templates and create the pool before TakeCar can work, and it hangs VehicleEvents
// on the event manager with a pointer to the fixture's log. Some tests let frames run and watch
// physics and timers; others call the status or the vehicle directly, so that no frame can disturb
// the result. TearDown empties the world while the log still exists.
struct VehicleEvents : GameEventManager::GameEvent {
    std::vector<std::string>* log = nullptr;
    void GetIntoVehicleEvent(DrivableVehicle*) override { log->push_back("in"); }
    void GetOutVehicleEvent(DrivableVehicle*) override { log->push_back("out"); }
};

class VehicleCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        content::vehicles::RegisterVehicleTemplates();
        pool = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        auto events = std::make_unique<VehicleEvents>();
        // Set before the manager takes the events over: both handlers write through this pointer
        // without a null check.
        events->log = &log;
        GameObject::Create("Hub")->AddComponent<GameEventManager>()->Event = std::move(events);
        // One metre thick and centred half a metre down, so its top lies at height 0, where the
        // cars are taken.
        Box("Ground", Vec3(0.f, -0.5f, 0.f), Vec3(400.f, 1.f, 400.f), L::Terrain);
    }
    void TearDown() override { engine::World::Reset(); }

    static GameObject* Box(const std::string& name, const Vec3& at, const Vec3& size, int layer) {
        auto* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>(size);
        return go;
    }
    DrivableCar* TakeCar(const Vec3& at = Vec3(0.f)) {
        return pool->GetFromPool<DrivableCar>(engine::Templates::Get(content::vehicles::CarTemplateName("Pregunta")),
                                              at);
    }
    static void Run(double seconds) {
        for (int i = 0; i < int(seconds / 0.02 + 0.5); ++i) engine::World::Get().Frame(0.02);
    }
    // A template without a config in the pool counts as 0 in use, so a 0 alone does not show that
    // anything was ever taken.
    int InUse(const std::string& templateName) const {
        const PoolManager::PoolConfig* c = pool->Config(templateName);
        return c ? c->ItemsInUse : 0;
    }

    PoolManager* pool = nullptr;
    std::vector<std::string> log;
};

TEST_F(VehicleCoreTest, SmokeStagesFollowTheRoundedHealth) {
    auto* status = GameObject::Create("Status")->AddComponent<VehicleStatus>();
    status->Health.Max = 100.f;
    struct Case {
        float health, reads;
        VehicleStatus::SmokeState stage;
    };
    using S = VehicleStatus::SmokeState;
    // 0.25 and 0.65 round half to even; at 0 the stage stays what it was.
    for (Case c : {Case{75, 0.8f, S::None}, Case{74, 0.7f, S::Low}, Case{65, 0.6f, S::Low}, Case{50, 0.5f, S::Medium},
                   Case{25, 0.2f, S::Critical}, Case{4, 0.f, S::None}}) {
        // The share is rounded to tenths before the stage is picked: 74 of 100 reads 0.7 and is
        // Low, while 75 reads 0.8 and shows no smoke. The last case comes right after Critical and
        // still expects None, so working a stage out does not store it.
        status->Health.Setup(c.health, 100.f);
        EXPECT_FLOAT_EQ(status->HealthProcent(), c.reads) << c.health;
        EXPECT_EQ(status->CalculateSmokeState(status->HealthProcent()), c.stage) << c.health;
    }
}

TEST_F(VehicleCoreTest, AWallHitAtTwelveCostsOneHundredTwentyAndStartsTheLightSmoke) {
    Box("Wall", Vec3(0.f, 2.f, 5.f), Vec3(20.f, 4.f, 1.f), L::SimpleStaticObject);
    DrivableCar* car = TakeCar();
    // Lets the car come to rest on its wheels; the full 400 afterwards shows that settling costs
    // no health.
    Run(1.0);
    VehicleStatus* status = car->GetVehicleStatus();
    ASSERT_FLOAT_EQ(status->Health.Current, 400.f);
    car->MainRigidbody()->SetVelocity(Vec3(0.f, 0.f, 12.f));
    Run(1.5);
    // The wheels spinning up take a little of the speed.
    EXPECT_NEAR(status->Health.Current, 280.f, 6.f);
    // 280 of 400 reads 0.7, which is Low. The ends of the tolerance, 274 and 286, give 0.685 and
    // 0.715 and round to the same 0.7, so the speed lost to the wheels cannot change the stage.
    EXPECT_EQ(status->CurrentSmokeState(), VehicleStatus::SmokeState::Low);
    EXPECT_FALSE(status->Burned());
    EXPECT_EQ(InUse("VehicleSmokeLow"), 1);
}

TEST_F(VehicleCoreTest, BurningToDeathLeavesAWreckAndAnExplosionAndTheNextTakeIsWhole) {
    DrivableCar* car = TakeCar();
    Run(0.5);
    VehicleStatus* status = car->GetVehicleStatus();
    // The counter belongs to the class and not to this car, so only its growth is checked.
    const int wrecks = DrivableVehicle::RunStats().wrecks;
    // 90 of 400 reads 0.2: critical, on fire, 10 a second.
    status->OnHit(Game::Character::DamageType::Bullet, nullptr, 310.f, Vec3(0.f), Vec3(0.f, 0.f, 1.f), 1.f);
    EXPECT_EQ(status->CurrentSmokeState(), VehicleStatus::SmokeState::Critical);
    EXPECT_TRUE(status->Burned());
    EXPECT_FLOAT_EQ(status->Health.Current, 80.f);  // the first burn tick comes at once
    // 80 health at 10 a second lasts about 8 s: the car is still in use at 6 s and gone by 9 s.
    Run(6.0);
    EXPECT_TRUE(pool->IsInUse(&car->gameObject()));
    Run(3.0);
    EXPECT_FALSE(pool->IsInUse(&car->gameObject()));
    EXPECT_EQ(InUse("CarWreck_Pregunta"), 1);
    // The blast went off (it goes back to its pool at once).
    ASSERT_NE(pool->Config("VehicleExplosion"), nullptr);
    // This 0 means something only together with the config check above, since InUse also gives 0
    // for a pool that never existed.
    EXPECT_EQ(InUse("VehicleExplosion"), 0);
    EXPECT_EQ(InUse("VehicleSmokeCritical"), 0);
    EXPECT_EQ(DrivableVehicle::RunStats().wrecks, wrecks + 1);
    Run(6.0);
    EXPECT_EQ(InUse("CarWreck_Pregunta"), 0);  // gone after its time

    DrivableCar* again = TakeCar(Vec3(10.f, 0.f, 0.f));
    ASSERT_EQ(again, car);  // the same pooled car
    // The car went back to the pool dead and burned, so health, fire and smoke stage all have to
    // be put back for the next take.
    EXPECT_FLOAT_EQ(again->GetVehicleStatus()->Health.Current, 400.f);
    EXPECT_FALSE(again->GetVehicleStatus()->IsDead());
    EXPECT_FALSE(again->GetVehicleStatus()->Burned());
    EXPECT_EQ(again->GetVehicleStatus()->CurrentSmokeState(), VehicleStatus::SmokeState::None);
}

TEST_F(VehicleCoreTest, RepairPutsTheFireOutEvenWhileStillCritical) {
    DrivableCar* car = TakeCar();
    Run(0.2);
    VehicleStatus* status = car->GetVehicleStatus();
    status->OnHit(Game::Character::DamageType::Bullet, nullptr, 310.f, Vec3(0.f), Vec3(0.f, 0.f, 1.f), 1.f);
    ASSERT_TRUE(status->Burned());
    // Too little to leave the critical stage: even 85 of 400 would read 0.2. The fire has to go
    // out because of the repair itself, not because the stage changed.
    status->Repair(5.f);
    EXPECT_FALSE(status->Burned());
    EXPECT_EQ(status->CurrentSmokeState(), VehicleStatus::SmokeState::Critical);
    const float health = status->Health.Current;
    // Three seconds of burning would take about 30 health.
    Run(3.0);
    EXPECT_FLOAT_EQ(status->Health.Current, health);
}

// A contact as the physics reports it, against an object of the layer.
engine::Collision Contact(GameObject& other, float closingSpeed, const Vec3& point = Vec3(0.f, 1.f, 2.f)) {
    // Filled in by hand so that OnCollisionEnter can be called with an exact speed and without a
    // physics step.
    engine::Collision c;
    c.gameObject = &other;
    c.transform = &other.transform();
    c.collider = other.GetComponent<engine::Collider>();
    // Box adds no rigidbody, so for a wall there is none to report.
    c.rigidbody = other.GetComponent<engine::Rigidbody>();
    engine::ContactPoint p;
    p.point = point;
    p.normal = Vec3(0.f, 0.f, -1.f);
    c.contacts.push_back(p);
    // The speed runs along the normal: 8 gives (0, 0, -8) against a normal of (0, 0, -1), a
    // closing speed of 8. A negative speed turns the vector round.
    c.relativeVelocity = Vec3(0.f, 0.f, -closingSpeed);
    return c;
}

TEST_F(VehicleCoreTest, ContactsDamageTheOtherVehicleOrTheOwnOnStaticLayersAboveTheImpactSpeed) {
    DrivableCar* car = TakeCar();
    DrivableCar* other = TakeCar(Vec3(20.f, 0.f, 0.f));
    GameObject* wall = Box("Wall", Vec3(0.f, 0.f, 50.f), Vec3(1.f), L::ComplexStaticObject);
    VehicleStatus* own = car->GetVehicleStatus();
    VehicleStatus* theirs = other->GetVehicleStatus();
    struct Case {
        GameObject* with;
        float speed;
        bool damaging;
        float ownLoss, otherLoss;
    };
    const Case cases[] = {
        {wall, 6.99f, true, 0.f, 0.f},                  // below the impact speed
        {wall, 8.f, true, 80.f, 0.f},                   // static: the own status
        {wall, -8.f, true, 80.f, 0.f},                  // the size counts, never a heal
        {wall, 8.f, false, 0.f, 0.f},                   // not when it takes no collision damage
        {&theirs->gameObject(), 9.f, true, 0.f, 90.f},  // another vehicle: its status only
    };
    for (const Case& c : cases) {
        // Both vehicles start each case at full health, so losses do not add up. Above the impact
        // speed a unit costs 10: 8 takes 80 and 9 takes 90, while 6.99 takes nothing rather than
        // 69.9.
        own->Health.Setup();
        theirs->Health.Setup();
        car->DamagingFromCollision = c.damaging;
        car->OnCollisionEnter(Contact(*c.with, c.speed));
        EXPECT_FLOAT_EQ(400.f - own->Health.Current, c.ownLoss) << c.speed;
        EXPECT_FLOAT_EQ(400.f - theirs->Health.Current, c.otherLoss) << c.speed;
    }
}

TEST_F(VehicleCoreTest, ExitSidesFollowTheRaysAndBothBlockedGoesUp) {
    DrivableCar* car = TakeCar();
    Run(0.5);
    // The walls are placed along the world's x and the offsets follow the car's right axis; the
    // two agree because the car stands unturned.
    const Vec3 right = car->transform().Right();
    const float side = car->ExitLeftMinDistance;
    struct Case {
        bool wallLeft, wallRight;
        bool blocked;
        Vec3 offset;
    };
    // The answer tells whether the left side is blocked, not whether there is no way out: with
    // only the left wall it is true and the offset still leads right. A wall on the right alone
    // changes nothing, as the left is preferred.
    const Case cases[] = {
        {false, false, false, -right * side},
        {false, true, false, -right * side},
        {true, false, true, right * side},
        {true, true, true, Vec3(0.f, 1.f, 0.f) * car->ExitUpMinDistance},
    };
    for (const Case& c : cases) {
        std::vector<GameObject*> walls;
        // The wall fills the stretch from 0.7 to 0.3 m short of the exit distance, so a ray of
        // that length meets it. Its layer matches the mask passed below; the ground lies on
        // Terrain and does not count.
        if (c.wallLeft) walls.push_back(Box("WallL", Vec3(-side + 0.5f, 1.f, 0.f), Vec3(0.4f, 3.f, 6.f), L::Default));
        if (c.wallRight) walls.push_back(Box("WallR", Vec3(side - 0.5f, 1.f, 0.f), Vec3(0.4f, 3.f, 6.f), L::Default));
        Vec3 offset(0.f);
        EXPECT_EQ(car->IsDoorBlockedOffset(1u << L::Default, offset, true), c.blocked);
        EXPECT_NEAR(glm::length(offset - c.offset), 0.f, 1e-3f);
        // Removed at once: no frame runs between the cases, and a leftover wall would block the
        // next one.
        for (GameObject* w : walls) engine::World::Get().DestroyImmediate(w);
    }
    // The exit points: 1 on the left, 0 otherwise.
    EXPECT_EQ(car->GetExitPosition(true), car->VehiclePoints.EnterFromPositions[1]->transform().Position());
    EXPECT_EQ(car->GetExitPosition(false), car->VehiclePoints.EnterFromPositions[0]->transform().Position());
}

TEST_F(VehicleCoreTest, InertiaComesFromTheStatusBox) {
    auto* root = GameObject::Create("Box");
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(1000.f);
    auto* vehicle = root->AddComponent<DrivableVehicle>();
    auto* status = GameObject::Create("Status", &root->transform());
    status->AddComponent<engine::BoxCollider>(Vec3(2.f, 1.f, 4.f));
    status->AddComponent<VehicleStatus>();
    // Called only once the status child is there, since the size of its box is what the tensor is
    // worked out from.
    vehicle->CalculateInertiaTensor();
    const Vec3 i = body->InertiaTensor();
    // For a solid box the inertia about an axis is the mass times the two other sides squared and
    // summed, over 12. About x that is (1 + 16) * 1000 * 0.083 = 1411; an exact 1/12 would give
    // 1416.7 and miss the tolerance.
    EXPECT_NEAR(i.x, (1.f + 16.f) * 1000.f * 0.083f, 0.5f);
    EXPECT_NEAR(i.y, (4.f + 16.f) * 1000.f * 0.083f, 0.5f);
    EXPECT_NEAR(i.z, (4.f + 1.f) * 1000.f * 0.083f, 0.5f);
}

TEST_F(VehicleCoreTest, BackInBeforeTheDoorsCloseKeepsTheWheelsAndHearsNoExit) {
    DrivableCar* car = TakeCar();
    Run(0.2);
    car->Drive(nullptr);
    VehicleController* first = car->controller();
    // The "out" event waits for the exit animation, so nothing is logged yet when Drive is called
    // again.
    car->GetOut();
    Run(0.5);  // the exit animation is still playing
    car->Drive(nullptr);
    ASSERT_NE(car->controller(), nullptr);
    // Long enough for the first exit to have ended; had it not been called off, an "out" would
    // stand in the log here.
    Run(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"in", "in"}));
    EXPECT_TRUE(car->controller()->IsInitialized);
    // The second drive may use the same controller or another one. What must not happen is that
    // the car still holds the first one, in use but no longer initialized.
    EXPECT_FALSE(pool->IsInUse(&first->gameObject()) && first == car->controller() && !first->IsInitialized);
    car->GetOut();
    Run(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"in", "in", "out"}));
    EXPECT_EQ(car->controller(), nullptr);
}

}  // namespace
