// The police tank's gun on the game's own templates: a tank with its autopilot and seated
// policeman beside a wanted player. The turret turns toward the player; the launcher fires only
// when the player is ahead within range in plain sight, while the crew sits in it alive and the
// player is wanted, and no faster than it reloads.
#include "TrafficFixture.h"

#include "combat/FactionsManager.h"
#include "combat/RangeWeaponProjectile.h"
#include "content/people/FactionTables.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/scene/Time.h"
#include "hud/PointSoundManager.h"
#include "player/HitEntity.h"
#include "vehicles/AutoPilotGunController.h"
#include "vehicles/Autopilot.h"
#include "vehicles/DrivableTank.h"
#include "vehicles/DummyDriver.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include <vector>

using namespace traffic_test;
using Game::Vehicle::AutoPilotGunController;
using Game::Vehicle::Autopilot;
using Game::Vehicle::DrivableTank;

namespace {

struct GunCase {
    std::string name;
    Vec3 player;        // the tank stands at the origin facing +z
    bool wall = false;  // a wall halfway between
    float standing = -6.f;
    bool crewKilled = false;
    bool fires;
};

class PoliceTank : public ::testing::Test {
protected:
    void TearDown() override { engine::World::Reset(); }

    void Build(const GunCase& c) {
        ResetTrafficWorld(1);
        auto* ground = GameObject::Create("Ground");
        ground->SetLayer(engine::PhysicsLayer::Terrain);
        ground->transform().SetPosition(Vec3(0.f, -0.5f, 0.f));
        ground->AddComponent<engine::BoxCollider>(Vec3(400.f, 1.f, 400.f));
        GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        GameObject::Create("Sounds")->AddComponent<Game::GlobalComponent::PointSoundManager>()->pointSound =
            Templates::Get(content::traffic::kTrafficPointSoundTemplate);
        auto* fm = GameObject::Create("FactionsManager");
        fm->SetActive(false);
        auto* factions = fm->AddComponent<Game::Factions::FactionsManager>();
        factions->m_RelationManager = content::GameRelations();
        fm->SetActive(true);
        factions->lastCrimeTime = 1e9;  // no cooling down
        factions->ChangePlayerRelations(Game::Factions::Faction::Police, c.standing);
        GameObject* player = GameObject::Create("Player");
        player->SetTag("Player");
        player->transform().SetPosition(c.player);
        player->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        player->AddComponent<engine::CapsuleCollider>(0.35f, 1.8f, Vec3(0.f, 0.9f, 0.f));
        target = player->AddComponent<Game::Character::HitEntity>();
        target->Faction = Game::Factions::Faction::Player;
        target->Health.Current = target->Health.Max;
        if (c.wall) {
            GameObject* wall = GameObject::Create("Wall");
            wall->SetLayer(engine::PhysicsLayer::ComplexStaticObject);
            wall->transform().SetPosition(c.player * 0.5f + Vec3(0.f, 2.f, 0.f));
            wall->AddComponent<engine::BoxCollider>(Vec3(8.f, 4.f, 0.5f));
        }
        engine::World::Get().Frame(0.02);

        PoolManager* pool = PoolManager::Instance();
        tank = pool->GetFromPool<DrivableTank>(Templates::Get(content::vehicles::kTank), Vec3(0.f));
        auto* dummy = pool->GetFromPool<Game::Vehicle::DummyDriver>(
            Templates::Get(content::traffic::kPoliceDummyDriverTemplate), Vec3(0.f));
        dummy->transform().SetParent(&tank->transform());
        dummy->InitDriver(tank);
        pilot = pool->GetFromPool<Autopilot>(Templates::Get(content::traffic::kPoliceTankAutopilotTemplate), Vec3(0.f));
        pilot->transform().SetParent(&tank->transform(), false);
        // Near enough to stop by the player from the start, even where the gun does not reach.
        pilot->MaxDistanceToDrop = 40.f;
        pilot->InitChase(tank->MainRigidbody());
        // Standing by the player from the start.
        tank->MainRigidbody()->SetVelocity(Vec3(0.f));
        gun = pilot->GetComponent<AutoPilotGunController>();
        if (c.crewKilled) pilot->DriverWasKilled = true;
    }

    static void Run(double seconds) {
        for (int i = 0; i < int(seconds / 0.02 + 0.5); ++i) engine::World::Get().Frame(0.02);
    }

    // Degrees between the turret's facing and the player, on the ground plane.
    float TurretOff(const Vec3& player) const {
        const engine::Transform& t = tank->Tower->transform();
        Vec3 f = t.Forward(), d = player - t.Position();
        f.y = d.y = 0.f;
        return glm::degrees(std::acos(glm::clamp(glm::dot(glm::normalize(f), glm::normalize(d)), -1.f, 1.f)));
    }

    DrivableTank* tank = nullptr;
    Autopilot* pilot = nullptr;
    AutoPilotGunController* gun = nullptr;
    Game::Character::HitEntity* target = nullptr;
};

TEST_F(PoliceTank, TurretTurnsToThePlayerAndTheGunFiresOnlyAheadInRangeInSight) {
    const std::vector<GunCase> cases = {
        {"ahead in range", {0.f, 0.f, 10.f}, false, -6.f, false, true},
        {"beside", {11.f, 0.f, 3.f}, false, -6.f, false, false},
        {"ahead out of range", {0.f, 0.f, 24.f}, false, -6.f, false, false},
        {"behind a wall", {0.f, 0.f, 10.f}, true, -6.f, false, false},
        {"not wanted", {0.f, 0.f, 10.f}, false, 0.f, false, false},
        {"crew killed", {0.f, 0.f, 10.f}, false, -6.f, true, false},
    };
    for (const GunCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c);
        ASSERT_NE(gun, nullptr);
        ASSERT_TRUE(gun->IsInit());
        ASSERT_NE(gun->launcher(), nullptr);
        EXPECT_TRUE(gun->joint()->UseLimits());
        EXPECT_FLOAT_EQ(gun->joint()->Limits().max, 160.f);
        const float off0 = TurretOff(c.player);
        Run(4.0);
        EXPECT_EQ(gun->ShotsFired() > 0, c.fires) << gun->ShotsFired();
        const bool aims = c.standing < 0.f && !c.crewKilled;
        if (aims && off0 > 20.f) {
            EXPECT_LT(TurretOff(c.player), 12.f) << off0;
        } else if (!aims) {
            EXPECT_NEAR(TurretOff(c.player), off0, 3.f);
        }
        // The crew of a tank never gets out.
        EXPECT_FALSE(pilot->DriverExit);
    }
}

TEST_F(PoliceTank, FiresNoFasterThanTheLauncherReloadsAndHitsThePlayer) {
    Build({"ahead", {0.f, 0.f, 10.f}, false, -6.f, false, true});
    const float health = target->Health.Current;
    std::vector<double> shots;
    for (int i = 0; i < 400; ++i) {
        const int before = gun->ShotsFired();
        engine::World::Get().Frame(0.02);
        if (gun->ShotsFired() > before) shots.push_back(engine::Time::Now());
    }
    ASSERT_GE(shots.size(), 2u);
    const auto* launcher = gun->launcher();
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_GE(shots[i] - shots[i - 1], std::max(launcher->AttackDelay, launcher->RechargeDelay) - 0.03);
    EXPECT_LT(target->Health.Current, health);
    // The autopilot's tear-down stops the gun and gives its launcher back.
    auto* launcherGo = &gun->launcher()->gameObject();
    pilot->DeInit();
    EXPECT_FALSE(gun->IsInit());
    EXPECT_FALSE(PoolManager::Instance()->IsInUse(launcherGo));
}

}  // namespace
