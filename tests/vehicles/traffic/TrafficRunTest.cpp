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
#include "vehicles/DrivableVehicle.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/VehicleDriversWeight.h"

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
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

    TrafficManager* MakePolice() {
        TrafficManager* m = MakeManager(Loop(30.f, 25.f), 5);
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

TEST_F(TrafficBlock, CarsStopAtAStopBoxAndDriveOnWhenItGoes) {
    // A straight two-way street along x, a stop box across it on either side of the spawn area.
    Game::Traffic::RoadMap road;
    Game::Traffic::RoadPoint* a = road.Add();
    Game::Traffic::RoadPoint* b = road.Add();
    a->Point = Vec3(-150.f, 0.f, 0.f);
    b->Point = Vec3(150.f, 0.f, 0.f);
    a->LineCount = b->LineCount = 1;
    a->RoadLinks.push_back({b, 0.5f});
    b->RoadLinks.push_back({a, 0.5f});
    Game::Traffic::RoadMapPreprocessor::SplitLongLinks(road, 25.f);
    std::vector<GameObject*> boxes;
    for (float x : {-60.f, 60.f}) {
        GameObject* box = GameObject::Create("StopBox");
        box->SetLayer(engine::PhysicsLayer::TrafficPseudoObstacles);
        box->transform().SetPosition(Vec3(x, 1.5f, 0.f));
        box->AddComponent<engine::BoxCollider>(Vec3(1.f, 2.5f, 16.f))->SetIsTrigger(true);
        boxes.push_back(box);
    }
    MakeManager(Game::Traffic::RoadMapText::Write(road), 1);
    Run(25.0);
    auto drivers = Drivers();
    ASSERT_EQ(drivers.size(), 1u);
    TrafficDriver* d = drivers[0];
    const float x = d->RootBody->transform().Position().x;
    EXPECT_LT(std::abs(d->Speed()), 0.5f);
    EXPECT_GT(std::abs(x), 40.f);
    EXPECT_LT(std::abs(x), 60.f);
    EXPECT_EQ(TrafficManager::Stats().redLightStops, 1);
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
    ASSERT_EQ(Crews().size(), 0u);  // hidden while it climbs out
    pool->ReturnToPool(&dummy->Vehicle()->gameObject());
    EXPECT_EQ(m->currentPedestrianCount, 0);
    Run(4.0);
    EXPECT_EQ(Crews().size(), 0u);  // it did not climb out of a car that is gone
}
