// Traffic on a small loop: spawns within the cap, drivers keep their lanes, stop for stop boxes
// and drive on when they go, and every car spawned is either alive or was handed back.
#include "TrafficFixture.h"

#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/FactionsManager.h"
#include "content/people/FactionTables.h"
#include "content/traffic/TrafficTemplates.h"
#include "content/vehicles/VehicleTemplates.h"
#include "player/HitEntity.h"
#include "vehicles/AutoPilotGunController.h"
#include "vehicles/Autopilot.h"
#include "vehicles/DrivableTank.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/VehicleDriversWeight.h"
#include "vehicles/CarTransformer.h"
#include "vehicles/Transformer.h"
#include "vehicles/VehicleStatus.h"
#include "camera/CameraManager.h"
#include "combat/SmartHumanoidController.h"
#include "content/people/PeopleContent.h"

#include "engine/core/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Time.h"


#include <algorithm>
#include <cmath>

using namespace traffic_test;
using Game::Traffic::TrafficDriver;
using Game::Traffic::TrafficManager;

namespace {

std::vector<TrafficDriver*> Drivers() {
    std::vector<TrafficDriver*> out;
    for (auto* d : engine::World::Get().FindObjectsOfType<TrafficDriver>())
        if (d->RootBody) out.push_back(d);
    return out;
}

}  // namespace

TEST_F(TrafficBlock, CarsSpawnUpToTheCapAndFollowTheirLanes) {
    engine::Random::Seed(1);
    TrafficManager* m = MakeManager(Loop(40.f, 25.f), 3);
    Run(25.0);
    EXPECT_EQ(m->currentVehicleCount, 3);
    EXPECT_EQ(m->SpawnedCarsTotal(), m->ReturnedCarsTotal() + m->currentVehicleCount);
    const auto drivers = Drivers();
    ASSERT_EQ(drivers.size(), 3u);
    for (TrafficDriver* d : drivers) {
        EXPECT_LT(d->MaxLaneError(), 1.f);
        EXPECT_LT(d->StandingTime(), 5.f);
        EXPECT_GT(std::abs(d->Speed()), 1.f);
    }
    EXPECT_EQ(TrafficManager::Stats().stuckOver30s, 0);
}

namespace {

// The police side: the game's own police templates, a wanted player standing by the road.
class PoliceBlock : public TrafficBlock {
protected:
    void SetUp() override {
        TrafficBlock::SetUp();
        auto* go = GameObject::Create("FactionsManager");
        go->SetActive(false);
        factions = go->AddComponent<Game::Factions::FactionsManager>();
        factions->m_RelationManager = content::GameRelations();
        go->SetActive(true);
        player = GameObject::Create("Player");
        player->SetTag("Player");
        player->transform().SetPosition(Vec3(37.f, 0.f, 0.f));
        player->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        player->AddComponent<Game::Character::HitEntity>()->Faction = Game::Factions::Faction::Player;
    }

    TrafficManager* MakePolice(const std::function<void(TrafficManager*)>& setUp = {}) {
        TrafficManager* m = MakeManager(Loop(30.f, 25.f), 5, setUp);
        Game::Traffic::SpawnVehicleList police;
        police.m_AutoPilotPrefab = Templates::Get(content::traffic::kPoliceAutopilotTemplate);
        police.m_VehicleList.Add(Templates::Get(content::traffic::PoliceCarTemplate()));
        m->m_CopsSpawnList.m_Details.assign(5, police);
        auto* weights = GameObject::Create("Weights")->AddComponent<Game::Traffic::VehicleDriversWeight>();
        weights->DefaultDriver = Templates::Get(content::traffic::kDummyDriverTemplate);
        Game::Traffic::PrefabDistribution policeman;
        policeman.Chances.push_back({Templates::Get(content::traffic::kPoliceDummyDriverTemplate), 100.f});
        weights->VehicleDistributions.push_back({Templates::Get(content::traffic::PoliceCarTemplate()), policeman});
        m->m_VehicleDriversWeight = weights;
        return m;
    }

    static std::vector<Game::Enemy::BaseNPC*> Crews() {
        std::vector<Game::Enemy::BaseNPC*> out;
        for (auto* npc : engine::World::Get().FindObjectsOfType<Game::Enemy::BaseNPC>())
            if (npc->StatusNpc && npc->StatusNpc->Faction == Game::Factions::Faction::Police) out.push_back(npc);
        return out;
    }

    // A city street along z: a carriageway slab and raised sidewalks (static objects, as the
    // city's are) between two rows of buildings; the player, wanted at `standing`, stands on it.
    void Street(float standing) {
        auto slab = [](const char* name, int layer, const Vec3& at, const Vec3& size) {
            GameObject* go = GameObject::Create(name);
            go->SetLayer(layer);
            go->transform().SetPosition(at);
            go->AddComponent<engine::BoxCollider>(size);
        };
        slab("Road", engine::PhysicsLayer::SimpleStaticObject, {0.f, -0.05f, 0.f}, {16.f, 0.1f, 300.f});
        for (float x : {-10.f, 10.f}) {
            slab("Sidewalk", engine::PhysicsLayer::SimpleStaticObject, {x, 0.05f, 0.f}, {4.f, 0.3f, 300.f});
            slab("Buildings", engine::PhysicsLayer::ComplexStaticObject, {x * 1.3f, 3.f, 0.f}, {2.f, 6.f, 300.f});
        }
        player->transform().SetPosition(Vec3(0.f, 0.f, -40.f));
        factions->lastCrimeTime = 1e9;
        factions->ChangePlayerRelations(Game::Factions::Faction::Police, standing);
        engine::World::Get().Frame(1.0 / 60.0);
    }

    Game::Factions::FactionsManager* factions = nullptr;
    GameObject* player = nullptr;
};

}  // namespace

TEST_F(PoliceBlock, WantedPlayerGetsPoliceWhoseCrewsGetOutNearHimUntilCalmedDown) {
    TrafficManager* m = MakePolice();
    m->MaxCountVehicles = 8;
    factions->lastCrimeTime = 1e9;  // no cooling down during the test
    factions->ChangePlayerRelations(Game::Factions::Faction::Police, -1.9f);
    Run(2.0);
    EXPECT_EQ(m->currentCopsVehicleCount, 0);  // under 2: no star
    EXPECT_GE(m->currentVehicleCount, 3);
    factions->ChangePlayerRelations(Game::Factions::Faction::Police, -6.f + 1.9f);
    Run(15.0);
    EXPECT_EQ(m->currStarsCount(), 3);
    EXPECT_EQ(m->maxCopsVehicle(), 3);
    EXPECT_EQ(m->currentCopsVehicleCount, 3);
    const auto crews = Crews();
    EXPECT_GE(crews.size(), 1u);
    for (auto* crew : crews) EXPECT_LT(glm::length(crew->transform().Position() - player->transform().Position()), 30.f);
    EXPECT_GE(m->PoliceCars(), 1);
    m->CalmDownCops();
    EXPECT_EQ(m->PoliceCars(), 0);
    EXPECT_EQ(m->SpawnedCarsTotal(), m->ReturnedCarsTotal() + m->currentVehicleCount);
}

TEST_F(PoliceBlock, AtTwoStarsTheSecondListSendsPoliceTanksWhoseCrewsStayInAndManTheGun) {
    TrafficManager* m = MakePolice();
    Game::Traffic::SpawnVehicleList tanks;
    tanks.m_AutoPilotPrefab = Templates::Get(content::traffic::kPoliceTankAutopilotTemplate);
    tanks.m_VehicleList.Add(Templates::Get(content::traffic::PoliceTankTemplate()));
    m->m_CopsSpawnList.m_Details.resize(1);
    m->m_CopsSpawnList.m_Details.push_back(tanks);
    factions->lastCrimeTime = 1e9;
    factions->ChangePlayerRelations(Game::Factions::Faction::Police, -4.f);
    Run(15.0);
    EXPECT_EQ(m->currStarsCount(), 2);
    EXPECT_EQ(m->currentCopsVehicleCount, 2);
    int tankCount = 0;
    for (const auto& car : m->SpawnedVehicles()) {
        auto* tank = dynamic_cast<Game::Vehicle::DrivableTank*>(car.Get());
        if (!tank) continue;
        ++tankCount;
        auto* gun = tank->GetComponentInChildren<Game::Vehicle::AutoPilotGunController>();
        ASSERT_NE(gun, nullptr);
        EXPECT_TRUE(gun->IsInit());
        EXPECT_NE(gun->launcher(), nullptr);
        EXPECT_FALSE(tank->IsAbleToEnter());  // its crew sits in it
    }
    EXPECT_EQ(tankCount, 2);
    EXPECT_EQ(Crews().size(), 0u);  // tank crews never get out
    m->CalmDownCops();
    EXPECT_EQ(m->PoliceCars(), 0);
    EXPECT_EQ(m->currentCopsVehicleCount, 0);
    EXPECT_EQ(m->SpawnedCarsTotal(), m->ReturnedCarsTotal() + m->currentVehicleCount);
}

TEST_F(PoliceBlock, APoliceCarDrownedWithItsCrewGivesItsSlotBackSoAnotherIsSent) {
    TrafficManager* m = MakePolice();
    factions->lastCrimeTime = 1e9;
    factions->ChangePlayerRelations(Game::Factions::Faction::Police, -2.f);  // one star: one car
    Game::Vehicle::DrivableVehicle* drowned = nullptr;
    for (int i = 0; i < 60 * 10 && !drowned; ++i) {
        engine::World::Get().Frame(1.0 / 60.0);
        for (const auto& car : m->SpawnedVehicles())
            if (car && car->GetComponentInChildren<Game::Vehicle::Autopilot>()) drowned = car.Get();
    }
    ASSERT_NE(drowned, nullptr);
    ASSERT_EQ(m->currentCopsVehicleCount, 1);
    // Deep water where it drives, the surface 3 m up.
    GameObject* water = GameObject::Create("Water");
    water->SetLayer(engine::PhysicsLayer::Water);
    water->transform().SetPosition(drowned->transform().Position() + Vec3(0.f, 3.f, 0.f));
    water->AddComponent<engine::BoxCollider>(Vec3(30.f, 6.f, 30.f), Vec3(0.f, -3.f, 0.f))->SetIsTrigger(true);
    auto* pilot = drowned->GetComponentInChildren<Game::Vehicle::Autopilot>();
    for (int i = 0; i < 60 * 2 && pilot->IsWorking(); ++i) engine::World::Get().Frame(1.0 / 60.0);
    ASSERT_TRUE(drowned->DeepInWater);
    EXPECT_FALSE(pilot->IsWorking());
    EXPECT_EQ(m->currentCopsVehicleCount, 0);
    const int spawned = m->SpawnedCarsTotal();
    engine::World::Get().Destroy(water);
    Run(5.0);
    EXPECT_EQ(m->currentCopsVehicleCount, 1);  // the next one is on its way
    EXPECT_EQ(m->PoliceCars(), 2);
    EXPECT_GT(m->SpawnedCarsTotal(), spawned);
    // The drowned car going back frees nothing more.
    pool->ReturnToPool(drowned);
    EXPECT_EQ(m->currentCopsVehicleCount, 1);
    m->CalmDownCops();
    EXPECT_EQ(m->currentCopsVehicleCount, 0);
    EXPECT_EQ(m->SpawnedCarsTotal(), m->ReturnedCarsTotal() + m->currentVehicleCount);
}

TEST_F(PoliceBlock, APoliceCarSentTheWrongWayTurnsRoundInAStreetWithKerbsAndReachesThePlayer) {
    Street(-2.f);
    // Sent off at speed the other way, in the right-hand lane.
    auto* car = pool->GetFromPool<Game::Vehicle::DrivableVehicle>(Templates::Get(content::traffic::PoliceCarTemplate()),
                                                                Vec3(2.f, 0.f, 30.f));
    auto* pilot = pool->GetFromPool<Game::Vehicle::Autopilot>(Templates::Get(content::traffic::kPoliceAutopilotTemplate));
    pilot->transform().SetParent(&car->transform(), false);
    pilot->InitChase(car->MainRigidbody());
    float nearest = 1e9f;
    for (int i = 0; i < 60 * 25; ++i) {
        engine::World::Get().Frame(1.0 / 60.0);
        nearest = std::min(nearest, glm::length(car->transform().Position() - player->transform().Position()));
    }
    EXPECT_LT(nearest, pilot->MaxDistanceToDrop);
}

TEST_F(PoliceBlock, APoliceTankSentTheWrongWayTurnsRoundComesInReachAndFires) {
    Street(-6.f);
    const Vec3 start(2.f, 0.f, 30.f);
    auto* tank = pool->GetFromPool<Game::Vehicle::DrivableTank>(Templates::Get(content::traffic::PoliceTankTemplate()), start);
    auto* dummy =
        pool->GetFromPool<Game::Vehicle::DummyDriver>(Templates::Get(content::traffic::kPoliceDummyDriverTemplate), start);
    dummy->transform().SetParent(&tank->transform());
    dummy->InitDriver(tank);
    auto* pilot = pool->GetFromPool<Game::Vehicle::Autopilot>(Templates::Get(content::traffic::kPoliceTankAutopilotTemplate));
    pilot->transform().SetParent(&tank->transform(), false);
    pilot->InitChase(tank->MainRigidbody());
    auto* gun = pilot->GetComponent<Game::Vehicle::AutoPilotGunController>();
    ASSERT_TRUE(gun && gun->IsInit());
    // Its own turret inside its sensors once held it at a standstill, and a car's pull could
    // neither brake it out of the speed it is sent off at nor bring it back.
    float nearest = 1e9f;
    for (int i = 0; i < 60 * 15 && gun->ShotsFired() == 0; ++i) {
        engine::World::Get().Frame(1.0 / 60.0);
        nearest = std::min(nearest, glm::length(tank->transform().Position() - player->transform().Position()));
    }
    EXPECT_LT(nearest, Game::Vehicle::AutoPilotGunController::FireDistance);
    EXPECT_GT(gun->ShotsFired(), 0);
    auto* turret = tank->Tower->GetComponent<engine::BoxCollider>();
    ASSERT_NE(turret, nullptr);
    pilot->OnSensorStay(*turret, Game::Vehicle::Autopilot::Sensor::Front);
    EXPECT_FALSE(pilot->SensorFlag(Game::Vehicle::Autopilot::Sensor::Front));
}

TEST_F(TrafficBlock, ACarPushedWideOfItsLaneIsBackOnItWithinAFewCarLengths) {
    // Long lanes: the end of the lane is far ahead, as on a city block after a turn.
    MakeManager(Street(150.f, 100.f), 1);
    Run(4.0);
    auto drivers = Drivers();
    ASSERT_EQ(drivers.size(), 1u);
    TrafficDriver* d = drivers[0];
    engine::Rigidbody* body = d->RootBody.Get();
    const auto along = [&] {
        const Vec3 lane = engine::math::Normalized(d->Target() - d->StartLine());
        return glm::dot(body->transform().Position() - d->StartLine(), lane);
    };
    // Early on a lane with most of it ahead.
    for (int i = 0; i < 1200 && !(along() > 5.f && along() < 30.f); ++i) Run(1.0 / 60.0);
    ASSERT_GT(along(), 5.f);
    ASSERT_LT(along(), 30.f);
    ASSERT_LT(d->LaneError(), 0.2f);
    ASSERT_GT(std::abs(d->Speed()), 4.f);
    // Sideways off the lane, still heading along it, as a car coming wide out of a turn.
    const Vec3 side = glm::cross(engine::math::Normalized(d->Target() - d->StartLine()), Vec3(0.f, 1.f, 0.f));
    body->SetPosition(body->Position() + side * 2.5f);
    const float from = along();
    float worstAfter = 0.f;
    float reached = from;
    for (int i = 0; i < 600 && along() >= reached && along() < from + 30.f; ++i) {
        reached = along();
        if (reached > from + 10.f) worstAfter = std::max(worstAfter, d->LaneError());
        Run(1.0 / 60.0);
    }
    EXPECT_GT(reached, from + 20.f);
    // Ten metres on it is back within half a metre of its lane, and stays there.
    EXPECT_LT(worstAfter, 0.5f);
}

TEST_F(TrafficBlock, CarsStopAtAStopBoxAndDriveOnWhenItGoes) {
    // A straight two-way street along x, a stop box across it on either side of the spawn area.
    std::vector<GameObject*> boxes;
    for (float x : {-60.f, 60.f}) {
        GameObject* box = GameObject::Create("StopBox");
        box->SetLayer(engine::PhysicsLayer::TrafficPseudoObstacles);
        box->transform().SetPosition(Vec3(x, 1.5f, 0.f));
        box->AddComponent<engine::BoxCollider>(Vec3(1.f, 2.5f, 16.f))->SetIsTrigger(true);
        boxes.push_back(box);
    }
    MakeManager(Street(150.f), 1);
    Run(25.0);
    auto drivers = Drivers();
    ASSERT_EQ(drivers.size(), 1u);
    TrafficDriver* d = drivers[0];
    const float x = d->RootBody->transform().Position().x;
    EXPECT_LT(std::abs(d->Speed()), 0.5f);
    EXPECT_GT(std::abs(x), 40.f);
    EXPECT_LT(std::abs(x), 60.f);
    EXPECT_EQ(TrafficManager::Stats().redLightStops, 1);
    // Waiting on its brakes it sleeps as a parked car does; the box going wakes it.
    EXPECT_TRUE(d->Braked());
    EXPECT_TRUE(d->RootBody->IsSleeping());
    for (GameObject* box : boxes) box->SetActive(false);
    Run(6.0);
    EXPECT_GT(std::abs(d->RootBody->transform().Position().x), 62.f);
    EXPECT_GT(std::abs(d->Speed()), 2.f);
}

TEST_F(TrafficBlock, CarsOutOfRangeGoBackAndTheCapFillsAgain) {
    TrafficManager* m = MakeManager(Loop(40.f, 25.f), 2);
    Run(4.0);
    EXPECT_EQ(m->currentVehicleCount, 2);  // the cap holds
    EXPECT_EQ(m->SpawnedCarsTotal(), 2);
    // The viewer leaves for the far corner of the grid: the cars drop out of the active sectors.
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    cam->transform().SetPosition(Vec3(440.f, 20.f, 440.f));
    Run(6.0);
    EXPECT_EQ(m->currentVehicleCount, 0);
    EXPECT_EQ(m->ReturnedCarsTotal(), 2);
    EXPECT_TRUE(m->SpawnedVehicles().empty());
    cam->transform().SetPosition(Vec3(0.f, 20.f, 0.f));
    Run(6.0);
    EXPECT_EQ(m->currentVehicleCount, 2);
    EXPECT_EQ(m->SpawnedCarsTotal(), m->ReturnedCarsTotal() + m->currentVehicleCount);
}

TEST_F(PoliceBlock, ADriverGettingOutOfACarTakenBackGoesBackWithIt) {
    TrafficManager* m = MakePolice();
    m->m_VehicleDriversWeight->DefaultDriver = Templates::Get(content::traffic::kPoliceDummyDriverTemplate);
    Run(1.0);
    ASSERT_GE(m->currentVehicleCount, 1);
    Game::Vehicle::DummyDriver* dummy = m->SpawnedVehicles()[0]->GetComponentInChildren<Game::Vehicle::DummyDriver>();
    ASSERT_NE(dummy, nullptr);
    dummy->InitOutOfVehicle(true, nullptr, false);
    EXPECT_EQ(m->currentPedestrianCount, 1);
    // Climbing out it is seen at the car, carried by it.
    ASSERT_EQ(Crews().size(), 1u);
    EXPECT_TRUE(Crews()[0]->transform().IsChildOf(dummy->Vehicle()->transform()));
    pool->ReturnToPool(&dummy->Vehicle()->gameObject());
    EXPECT_EQ(m->currentPedestrianCount, 0);
    Run(4.0);
    EXPECT_EQ(Crews().size(), 0u);  // it did not climb out of a car that is gone
}

namespace {

// Transformer cars sent after the player: the game's own car, driver and robot templates.
class TransformerBlock : public PoliceBlock {
protected:
    void SetUp() override {
        PoliceBlock::SetUp();
        content::people::RegisterPeople();
    }

    TrafficManager* MakeTransformers() {
        TrafficManager* m = MakePolice([](TrafficManager* t) {
            t->TransformerVehiclesPrefab = {Templates::Get(content::traffic::kTransformerCarTemplate)};
            t->TransformerAutopilotPrefab = Templates::Get(content::traffic::kTransformerAutopilotTemplate);
            t->TransformerSpawnCooldown = 1.f;
        });
        m->MaxCountVehicles = 6;
        return m;
    }

    static std::vector<Transformer*> Robots() {
        std::vector<Transformer*> out;
        for (auto* t : engine::World::Get().FindObjectsOfType<Transformer>()) out.push_back(t);
        return out;
    }
};

}  // namespace

TEST_F(TransformerBlock, ThreeTransformerCarsAtMostUnfoldIntoRobotsThatGoForThePlayer) {
    TrafficManager* m = MakeTransformers();
    factions->lastCrimeTime = 1e9;
    factions->ChangePlayerRelations(Game::Factions::Faction::Police, -2.f);
    int most = 0, copsAtCap = -1;
    std::vector<Game::Vehicle::VehicleStatus*> carStatus;
    for (int frame = 0; frame < 60 * 25; ++frame) {
        engine::World::Get().Frame(1.0 / 60.0);
        most = std::max(most, m->currentTransformersCount);
        if (copsAtCap < 0 && m->currentTransformersCount == TrafficManager::TransformersMaxCount)
            copsAtCap = m->currentCopsVehicleCount;
        if (carStatus.size() < 2)
            for (const auto& car : m->SpawnedVehicles())
                if (car && car->GetComponent<CarTransformer>() &&
                    std::find(carStatus.begin(), carStatus.end(), car->GetVehicleStatus()) == carStatus.end())
                    carStatus.push_back(car->GetVehicleStatus());
        if (carStatus.size() == 2 && frame == 60 * 3) {
            // Each car has the robot's health of its own.
            EXPECT_EQ(carStatus[0]->Health.Max, 600.f);
            carStatus[0]->Health.Current = 100.f;
            EXPECT_EQ(carStatus[1]->Health.Current, 600.f);
        }
    }
    EXPECT_EQ(most, TrafficManager::TransformersMaxCount);
    EXPECT_EQ(m->SpawnedTransformersTotal(), 3);
    EXPECT_EQ(m->currentCopsVehicleCount, copsAtCap);  // no more police while three transformers are out
    // The cars that caught up with the standing player stand up as robots fighting him.
    int fighting = 0;
    for (Transformer* robot : Robots()) {
        if (!pool->IsInUse(&robot->gameObject())) continue;
        EXPECT_EQ(robot->currentForm, TransformerForm::Robot);
        EXPECT_EQ(robot->transform().Parent(), nullptr);
        auto* smart = dynamic_cast<Game::Enemy::SmartHumanoidController*>(
            robot->GetComponent<Game::Enemy::BaseNPC>()->CurrentController());
        if (smart && !smart->TargetsInSight().empty()) ++fighting;
        EXPECT_LT(glm::length(robot->transform().Position() - player->transform().Position()), 30.f);
    }
    ASSERT_GE(fighting, 1);
    EXPECT_EQ(m->currentTransformersCount, 3);
    // A robot going back to the pool frees its slot; the car it came from is gone already.
    for (Transformer* robot : Robots())
        if (pool->IsInUse(&robot->gameObject())) {
            pool->ReturnToPool(&robot->gameObject());
            break;
        }
    EXPECT_EQ(m->currentTransformersCount, 2);
    EXPECT_EQ(m->SpawnedCarsTotal(), m->ReturnedCarsTotal() + m->currentVehicleCount);
}

namespace {

// The game's camera looking down on the middle of the street, so what stands there is in view.
GameObject* WatchTheStreet() {
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    cam->transform().SetPosition(Vec3(0.f, 25.f, -30.f));
    cam->transform().LookAt(Vec3(0.f, 0.f, 0.f));
    GameObject::Create("CameraManager")->AddComponent<Game::Character::CameraManager>()->ViewCamera =
        cam->GetComponent<engine::Camera>();
    return cam;
}

}  // namespace

TEST_F(TrafficBlock, ACarHeldUpForLongWaitsInViewAndGoesBackOnceOutOfIt) {
    // A straight street with a wall across it on either side of the spawn area.
    for (float x : {-30.f, 30.f}) {
        GameObject* wall = GameObject::Create("Wall");
        wall->transform().SetPosition(Vec3(x, 1.5f, 0.f));
        wall->AddComponent<engine::BoxCollider>(Vec3(1.f, 3.f, 16.f));
    }
    GameObject* cam = WatchTheStreet();
    TrafficManager* m = MakeManager(Street(150.f), 1);
    Run(45.0);
    // In view it waits at the wall, counted once as stuck.
    ASSERT_EQ(m->SpawnedCarsTotal(), 1);
    EXPECT_EQ(m->currentVehicleCount, 1);
    EXPECT_LT(std::abs(Drivers()[0]->Speed()), 0.5f);
    EXPECT_EQ(TrafficManager::Stats().stuckOver30s, 1);
    // Out of view it goes back at once, and another car takes its place.
    cam->transform().LookAt(Vec3(0.f, 25.f, -60.f));
    Run(1.0);
    EXPECT_EQ(m->ReturnedCarsTotal(), 1);
    EXPECT_EQ(m->SpawnedCarsTotal(), m->ReturnedCarsTotal() + m->currentVehicleCount);
}

TEST_F(TrafficBlock, TwoCarsNoseToNoseInViewSortThemselvesOutByOneBackingOff) {
    WatchTheStreet();
    TrafficManager* m = MakeManager(Street(150.f), 0);
    const Game::Traffic::RoadPoint* west = m->FindClosestRoadPointFullSearch(Vec3(-25.f, 0.f, 0.f));
    const Game::Traffic::RoadPoint* east = m->FindClosestRoadPointFullSearch(Vec3(25.f, 0.f, 0.f));
    ASSERT_TRUE(west && east);
    // Both in the eastbound lane, one of them facing the wrong way, bumpers 1.5 m apart.
    Vec3 start, end;
    m->CalcTargetPoint(west, east, 1, start, end);
    const float z = start.z;
    struct Placed {
        Game::Vehicle::DrivableVehicle* car;
        TrafficDriver* driver;
    };
    auto place = [&](float x, float yaw, const Game::Traffic::RoadPoint* from, const Game::Traffic::RoadPoint* to) {
        auto* car = pool->GetFromPool<Game::Vehicle::DrivableVehicle>(
            Templates::Get(content::vehicles::CarTemplateName("Pregunta")), Vec3(x, 0.f, z),
            engine::math::Euler(0.f, yaw, 0.f));
        auto* driver = pool->GetFromPool<TrafficDriver>(Templates::Get(content::traffic::kTrafficDriverTemplate));
        driver->transform().SetParent(&car->transform());
        driver->Init(car->MainRigidbody(), car->VehiclePoints.TrafficDriverPosition.Get(), from, to, 1);
        return Placed{car, driver};
    };
    const float length = 4.5f;
    const Placed eastbound = place(-(length + 1.5f) * 0.5f, 90.f, west, east);
    const Placed westbound = place((length + 1.5f) * 0.5f, -90.f, east, west);
    Run(25.0);
    // Each went its way: past the other, moving, and one of them backed off to let it happen.
    EXPECT_GT(eastbound.car->transform().Position().x, westbound.car->transform().Position().x + 5.f);
    EXPECT_GT(eastbound.driver->BackOffs() + westbound.driver->BackOffs(), 0);
    for (const Placed& p : {eastbound, westbound}) {
        EXPECT_LT(p.driver->StandingTime(), 5.f);
        EXPECT_TRUE(pool->IsInUse(&p.car->gameObject()));
    }
}

TEST_F(TrafficBlock, ACarTakenBackWhileDrivingStartsAtRestWhenSpawnedAgain) {
    TrafficManager* m = MakeManager(Loop(40.f, 25.f), 1);
    Run(6.0);
    ASSERT_EQ(m->currentVehicleCount, 1);
    Game::Vehicle::DrivableVehicle* car = m->SpawnedVehicles()[0].Get();
    ASSERT_GT(glm::length(car->MainRigidbody()->Velocity()), 2.f);
    pool->ReturnToPool(car);
    for (int i = 0; i < 60 && m->SpawnedCarsTotal() < 2; ++i) engine::World::Get().Frame(1.0 / 60.0);
    ASSERT_EQ(m->SpawnedCarsTotal(), 2);
    Game::Vehicle::DrivableVehicle* again = m->SpawnedVehicles()[0].Get();
    EXPECT_EQ(again, car);  // the same pooled car
    Vec3 v = again->MainRigidbody()->Velocity();
    v.y = 0.f;
    EXPECT_LT(glm::length(v), 0.5f);
}

namespace {

// The fixture's flat ground swapped for a slope rising along +x by `degrees`.
float TiltTheGround(float degrees) {
    GameObject::Find("Ground")->SetActive(false);
    const float rad = glm::radians(degrees);
    GameObject* slope = GameObject::Create("Slope");
    slope->SetLayer(engine::PhysicsLayer::Terrain);
    slope->transform().SetPositionAndRotation(Vec3(0.f, -0.5f / std::cos(rad), 0.f), engine::math::Euler(0.f, 0.f, degrees));
    slope->AddComponent<engine::BoxCollider>(Vec3(600.f, 1.f, 600.f));
    return std::tan(rad);
}

}  // namespace

// Standing still, an AI vehicle stands on its brakes: neither a police car whose crew got out nor
// a traffic car waiting at a red light creeps down a slope of 7 degrees.
TEST_F(PoliceBlock, StoppedAIVehiclesHoldTheirPlaceOnASlope) {
    const float rise = TiltTheGround(7.f);
    engine::World::Get().Frame(1.0 / 60.0);
    auto creep = [](const Game::Vehicle::DrivableVehicle* car, double seconds) {
        const Vec3 before = car->transform().Position();
        Run(seconds);
        return glm::length(car->transform().Position() - before);
    };

    // Across the slope, as a chase ends beside the player; the crew gets out at once.
    const float z = 60.f;
    auto* police = pool->GetFromPool<Game::Vehicle::DrivableVehicle>(
        Templates::Get(content::traffic::PoliceCarTemplate()), Vec3(-80.f, -80.f * rise + 0.3f, z),
        engine::math::Euler(0.f, 0.f, 7.f));
    auto* pilot = pool->GetFromPool<Game::Vehicle::Autopilot>(Templates::Get(content::traffic::kPoliceAutopilotTemplate));
    pilot->transform().SetParent(&police->transform(), false);
    pilot->InitChase(police->MainRigidbody());
    police->MainRigidbody()->SetVelocity(Vec3(0.f));
    pilot->DropPassangers();
    EXPECT_TRUE(pilot->Braked());
    Run(1.0);  // settled on its springs
    EXPECT_LT(creep(police, 6.0), 0.02f);

    // A street up the slope with a stop box across it on either side of the spawn area.
    Game::Traffic::RoadMap road;
    Game::Traffic::RoadPoint* a = road.Add();
    Game::Traffic::RoadPoint* b = road.Add();
    a->Point = Vec3(-150.f, -150.f * rise, 0.f);
    b->Point = Vec3(150.f, 150.f * rise, 0.f);
    a->LineCount = b->LineCount = 1;
    a->RoadLinks.push_back({b, 0.5f});
    b->RoadLinks.push_back({a, 0.5f});
    Game::Traffic::RoadMapPreprocessor::SplitLongLinks(road, 25.f);
    for (float x : {-60.f, 60.f}) {
        GameObject* box = GameObject::Create("StopBox");
        box->SetLayer(engine::PhysicsLayer::TrafficPseudoObstacles);
        box->transform().SetPosition(Vec3(x, x * rise + 1.5f, 0.f));
        box->AddComponent<engine::BoxCollider>(Vec3(1.f, 2.5f, 16.f))->SetIsTrigger(true);
    }
    MakeManager(Game::Traffic::RoadMapText::Write(road), 1);
    TrafficDriver* waiting = nullptr;
    for (int i = 0; i < 60 * 30 && !waiting; ++i) {
        engine::World::Get().Frame(1.0 / 60.0);
        for (TrafficDriver* d : Drivers())
            if (d->RoadBlocked() && d->StandingTime() > 1.f) waiting = d;
    }
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->Braked());
    // Coming to rest from its stop it may give a few centimetres, then it stands.
    auto* car = waiting->RootBody->GetComponent<Game::Vehicle::DrivableVehicle>();
    EXPECT_LT(creep(car, 12.0), 0.15f);
    EXPECT_LT(creep(car, 4.0), 0.01f);
    EXPECT_TRUE(waiting->RoadBlocked());
}

// Motorcycles in the traffic: ridden astride by a seated rider, upright, along their lanes.
TEST_F(TrafficBlock, MotorcyclesRideTheLanesUprightWithTheirRiders) {
    content::traffic::RegisterTrafficTemplates();
    const std::vector<std::string> bikes = content::traffic::TrafficMotorcycleTemplates();
    ASSERT_FALSE(bikes.empty());
    TrafficManager* m = MakeManager(Loop(40.f, 25.f), 0, [&](TrafficManager* t) {
        t->m_CitizenSpawnVehicles.m_VehicleList.Clear();
        auto* weights = GameObject::Create("Weights")->AddComponent<Game::Traffic::VehicleDriversWeight>();
        weights->DefaultDriver = Templates::Get(content::traffic::kRiderDummyDriverTemplate);
        for (const std::string& b : bikes) t->m_CitizenSpawnVehicles.m_VehicleList.Add(Templates::Get(b));
        t->m_VehicleDriversWeight = weights;
    });
    m->MaxCountVehicles = 3;
    float worstLean = 1.f;
    for (int i = 0; i < 60 * 30; ++i) {
        engine::World::Get().Frame(1.0 / 60.0);
        for (const auto& v : m->SpawnedVehicles())
            if (v) worstLean = std::min(worstLean, v->transform().Up().y);
    }
    ASSERT_EQ(m->currentVehicleCount, 3);
    for (TrafficDriver* d : Drivers()) {
        auto* bike = d->RootBody->GetComponent<Game::Vehicle::DrivableVehicle>();
        EXPECT_EQ(bike->GetVehicleType(), Game::Vehicle::VehicleType::Motorbike);
        auto* rider = bike->GetComponentInChildren<Game::Vehicle::DummyDriver>();
        ASSERT_NE(rider, nullptr);
        EXPECT_TRUE(rider->DriverOnVehicle());
        EXPECT_LT(d->MaxLaneError(), 1.f);
        EXPECT_GT(std::abs(d->Speed()), 1.f);
    }
    EXPECT_GT(worstLean, 0.8f);
    EXPECT_EQ(TrafficManager::Stats().stuckOver30s, 0);
}
