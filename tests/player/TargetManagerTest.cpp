// Shot rays: what a cast finds (wall, sky, friendly, hostile, a driver behind a car door), the
// shooter's own body, and results that stay the caller's own.
#include "player/TargetManager.h"

#include "combat/Faction.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "player/HitEntity.h"
#include "vehicles/VehicleStatus.h"

#include <gtest/gtest.h>

using namespace Game::Character;
using engine::Vec3;
using Game::Factions::Faction;
namespace L = engine::PhysicsLayer;

namespace {

// Each test gets a fresh world with one TargetManager and a police shooter at the origin. Shots
// start at the origin and run along +z, so distances along the ray can be read from z coordinates.
class ShotRays : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::RegisterPhysicsLayers();
        targets = engine::GameObject::Create("TargetManager")->AddComponent<TargetManager>();
        targets->ShootingLayerMask = engine::Layers::kAll & ~engine::Layers::Bit(L::Water);
        shooter = Entity("Shooter", {0, 0, 0}, Faction::Police);
    }
    void TearDown() override { engine::World::Reset(); }

    // The capsule radius is 0.3, so a ray along +z meets the body 0.3 before its position: an
    // entity at z = 8 is hit at 7.7.
    static HitEntity* Entity(const char* name, const Vec3& at, Faction f, int layer = L::Character) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        go->AddComponent<engine::CapsuleCollider>(0.3f, 1.8f);
        auto* e = go->AddComponent<HitEntity>();
        e->Faction = f;
        e->Initialization(true);
        return e;
    }
    static engine::GameObject* Wall(float z) {
        auto* go = engine::GameObject::Create("Wall");
        go->SetLayer(L::SimpleStaticObject);
        go->transform().SetPosition({0, 0, z});
        // The box is 1 thick and centred on z, so its near face is half a unit closer: Wall(10.5f)
        // is hit at 10.
        go->AddComponent<engine::BoxCollider>(Vec3{10, 10, 1});
        return go;
    }
    CastResult Shoot(float maxDistance = 100) {
        // A frame runs before the cast so that objects created, moved or deactivated since the
        // last shot have been through a world update.
        engine::World::Get().Frame(0.02);
        return targets->CastWithRay(shooter, engine::Ray{{0, 0, 0}, {0, 0, 1}}, maxDistance);
    }

    TargetManager* targets = nullptr;
    HitEntity* shooter = nullptr;
};

TEST_F(ShotRays, WallAndSky) {
    CastResult sky = Shoot();
    EXPECT_EQ(sky.TargetType, TargetType::None);
    // A miss still fills in the result: the length is the full range and the hit position is the
    // ray's far end.
    EXPECT_FLOAT_EQ(sky.RayLength, 100.f);
    EXPECT_NEAR(sky.HitPosition.z, 100.f, 1e-4f);
    EXPECT_EQ(sky.HitEntity.Get(), nullptr);

    engine::GameObject* wall = Wall(10.5f);
    CastResult hit = Shoot();
    EXPECT_EQ(hit.TargetType, TargetType::Default);
    EXPECT_EQ(hit.TargetObject.Get(), wall);
    EXPECT_NEAR(hit.RayLength, 10.f, 1e-3f);
    EXPECT_EQ(hit.HitEntity.Get(), nullptr);
    // Each cast answers for itself: the earlier result is untouched.
    EXPECT_EQ(sky.TargetType, TargetType::None);
    EXPECT_EQ(targets->LastCastResult().TargetType, TargetType::Default);
}

TEST_F(ShotRays, FriendlyHostileAndTheShootersOwnBody) {
    // The shooter's own capsule right in front (a shot from behind the body) is passed through.
    shooter->transform().SetPosition({0, 0, 2});
    HitEntity* friendOfShooter = Entity("Policeman", {0, 0, 6}, Faction::Police);
    CastResult friendly = Shoot();
    // A friend gets the same target type as a wall; the filled HitEntity is what tells them apart.
    EXPECT_EQ(friendly.TargetType, TargetType::Default);
    EXPECT_EQ(friendly.HitEntity.Get(), friendOfShooter);

    // The friend at z = 6 stands in front of the enemy at z = 8 and would stop the ray first.
    friendOfShooter->gameObject().SetActive(false);
    HitEntity* enemy = Entity("Gangster", {0, 0, 8}, Faction::Gang);
    CastResult hostile = Shoot();
    EXPECT_EQ(hostile.TargetType, TargetType::Enemy);
    EXPECT_EQ(hostile.HitEntity.Get(), enemy);
    EXPECT_NEAR(hostile.RayLength, 7.7f, 1e-3f);

    enemy->Die();
    EXPECT_EQ(Shoot().TargetType, TargetType::Default) << "a dead entity is no enemy";
}

TEST_F(ShotRays, DriverBehindTheDoor) {
    for (float behind : {3.f, 5.f}) {
        engine::World::Reset();
        SetUp();
        // A car body whose door face is at z = 10, the driver `behind` units further in.
        auto* car = engine::GameObject::Create("Car");
        car->SetLayer(L::BigDynamic);
        car->transform().SetPosition({0, 0, 14});
        // A depth of 8 around z = 14 gives a body from 10 to 18, so the driver sits inside the box
        // at either depth.
        car->AddComponent<engine::BoxCollider>(Vec3{2, 1.5f, 8});
        auto* status = car->AddComponent<Game::Vehicle::VehicleStatus>();
        status->Faction = Faction::Gang;
        status->Initialization(true);
        // The extra 0.3 cancels the capsule radius: with behind = 3 the centre is at 13.3 and the
        // front at 13, which is 10 + behind.
        HitEntity* driver = Entity("Driver", {0, 0, 10.3f + behind}, Faction::Gang);
        const CastResult r = Shoot();
        // Within the pierce range the shot goes through the door and reports the driver; otherwise
        // the car's own status takes the hit at the door face.
        if (behind < TargetManager::VehiclePierceRange) {
            EXPECT_EQ(r.HitEntity.Get(), driver) << behind;
            EXPECT_NEAR(r.HitPosition.z, 10.f + behind, 0.05f) << behind;
        } else {
            EXPECT_EQ(r.HitEntity.Get(), status) << behind;
            EXPECT_NEAR(r.HitPosition.z, 10.f, 1e-3f) << behind;
        }
        EXPECT_EQ(r.TargetType, TargetType::Enemy);
    }
}

TEST_F(ShotRays, NoGunNoShot) {
    Wall(10.5f);
    // A null last argument is accepted and gives back an empty result, with neither a target type
    // nor an object.
    const CastResult r = targets->ShootFromCamera(shooter, Vec3{0.f}, nullptr);
    EXPECT_EQ(r.TargetType, TargetType::None);
    EXPECT_EQ(r.TargetObject.Get(), nullptr);
}

}  // namespace
