// The traffic of the generated city for ten minutes of game time without rendering: a viewer
// wanders the streets, cars and people come and go around it, and the books balance (every car
// and pedestrian spawned is alive or went back), no driver strays a metre from its lane and no
// car stands stuck for over 30 s. Optimised builds run the full ten minutes; builds without
// optimisation (the sanitizer build among them) run the first 45 s, to stay quick in CI.
#include "TrafficFixture.h"

#include "content/CorePlacement.h"
#include "content/city/CityBuilder.h"
#include "content/city/CityGenerator.h"
#include "content/city/CityMap.h"
#include "content/people/FactionTables.h"
#include "content/people/PeopleContent.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace {

using namespace traffic_test;
using Game::Traffic::TrafficDriver;
using Game::Traffic::TrafficManager;

#ifdef NDEBUG
constexpr double kGameSeconds = 600.0;
#else
constexpr double kGameSeconds = 45.0;  // about half a minute under the sanitizers
#endif
constexpr double kStep = 0.02;
constexpr float kViewerSpeed = 9.f, kViewerHeight = 18.f;

class CityTraffic : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTrafficWorld(7);
        content::people::RegisterPeople();
        // Built as a scene, so every object is in place before the first creation hook runs.
        engine::SceneManager::Register("CityTraffic", [this](engine::Scene& scene) {
            content::PlaceCoreManagers(scene, true);
            cam = GameObject::Create("Camera");
            cam->SetTag("MainCamera");
            cam->AddComponent<engine::Camera>();
            city = content::city::BuildCity(scene, content::city::kDefaultCitySeed);
            content::traffic::PlaceTraffic(scene, city);
            content::people::PlacePeople(city);
            content::PlaceStash(city);
        });
        ASSERT_TRUE(engine::SceneManager::LoadScene("CityTraffic"));
        engine::World::Get().Frame(kStep);
        traffic = TrafficManager::Instance();
        traffic->MaxCountVehicles = 10;
        traffic->MaxCountPedestrians = 10;
    }
    void TearDown() override { engine::World::Reset(); }

    // The viewer drives along the road graph, looking ahead and down at the street.
    void MoveViewer(float dt) {
        const Game::Traffic::RoadPoint*& from = leg.first;
        const Game::Traffic::RoadPoint*& to = leg.second;
        if (!from) {
            from = traffic->FindClosestRoadPointFullSearch(Vec3(0.f));
            to = TrafficManager::BestDestinationPoint(from);
            at = from->Point;
        }
        Vec3 d = to->Point - at;
        d.y = 0.f;
        if (glm::length(d) < 1.f) {
            int line = 1;
            TrafficManager::GetNextRoute(from, to, line);
            return;
        }
        const Vec3 dir = glm::normalize(d);
        at += dir * std::min(kViewerSpeed * dt, glm::length(d));
        cam->transform().SetPosition(at + Vec3(0.f, kViewerHeight, 0.f));
        cam->transform().LookAt(at + dir * 25.f);
    }

    GameObject* cam = nullptr;
    GameObject* city = nullptr;
    TrafficManager* traffic = nullptr;
    std::pair<const Game::Traffic::RoadPoint*, const Game::Traffic::RoadPoint*> leg{nullptr, nullptr};
    Vec3 at{0.f};
};

TEST_F(CityTraffic, CarsAndPeopleComeAndGoAroundAViewerWithTheBooksBalanced) {
    float worstLane = 0.f;
    int mostCars = 0, mostPeople = 0;
    const int steps = static_cast<int>(kGameSeconds / kStep);
    for (int i = 0; i < steps; ++i) {
        MoveViewer(static_cast<float>(kStep));
        engine::World::Get().Frame(kStep);
        if (i % 25 != 0) continue;
        for (TrafficDriver* d : engine::World::Get().FindObjectsOfType<TrafficDriver>())
            if (d->RootBody) worstLane = std::max(worstLane, d->MaxLaneError());
        mostCars = std::max(mostCars, traffic->currentVehicleCount);
        // Of those the ones spawned on the sidewalks, which the cap holds.
        mostPeople = std::max(mostPeople, traffic->currentPedestrianCount - (traffic->TakenPedestrianSlotsTotal() -
                                                                             traffic->ReturnedTakenPedestriansTotal()));
        ASSERT_EQ(traffic->SpawnedCarsTotal(), traffic->ReturnedCarsTotal() + traffic->currentVehicleCount) << i;
        // Riders thrown off their motorcycles walk on as people the traffic counts too.
        ASSERT_EQ(traffic->SpawnedPedestriansTotal() + traffic->TakenPedestrianSlotsTotal(),
                  traffic->ReturnedPedestriansTotal() + traffic->ReturnedTakenPedestriansTotal() +
                      traffic->currentPedestrianCount)
            << i;
    }
    EXPECT_EQ(mostCars, traffic->MaxCountVehicles);
    EXPECT_EQ(mostPeople, traffic->MaxCountPedestrians);
    // The viewer moved on: cars and people went back and others came.
    EXPECT_GT(traffic->ReturnedCarsTotal(), 0);
    EXPECT_GT(traffic->ReturnedPedestriansTotal(), 0);
    EXPECT_LT(worstLane, 1.f);
    EXPECT_EQ(TrafficManager::Stats().stuckOver30s, 0);
    EXPECT_GT(TrafficManager::Stats().redLightStops, 0);
}

}  // namespace
