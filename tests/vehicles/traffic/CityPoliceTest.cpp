// Police cars in the generated city: sent from a road about 100 m away from a wanted player who
// stands on a street, each plans its way along the streets, and most get their crew out next to
// him within 30 s (the chase drives every turn at full speed and may overshoot one). Six chases
// over the game's mesh take a minute under the sanitizers, so the test runs in optimised builds.
#include "TrafficFixture.h"

#include "combat/FactionsManager.h"
#include "content/CorePlacement.h"
#include "content/city/CityBuilder.h"
#include "content/city/CityGenerator.h"
#include "content/city/CityMap.h"
#include "content/nav/NavPlacement.h"
#include "content/people/PeopleContent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "player/HitEntity.h"
#include "vehicles/Autopilot.h"
#include "vehicles/DrivableVehicle.h"

#include <cstdio>
#include <vector>

namespace {

using namespace traffic_test;
using Game::Traffic::RoadPoint;
using Game::Traffic::TrafficManager;

constexpr double kStep = 0.02;

class CityPolice : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef NDEBUG
        GTEST_SKIP() << "six chases through the city are too slow without optimisation; run in release-tests";
#endif
        ResetTrafficWorld(3);
        content::people::RegisterPeople();
        engine::SceneManager::Register("CityPolice", [this](engine::Scene& scene) {
            content::PlaceCoreManagers(scene, true);
            cam = GameObject::Create("Camera");
            cam->SetTag("MainCamera");
            cam->AddComponent<engine::Camera>();
            city = content::city::BuildCity(scene, content::city::kDefaultCitySeed);
            content::traffic::PlaceTraffic(scene, city);
            surface = content::nav::PlaceNavMesh(city)->GetComponent<engine::NavMeshSurface>();
            player = GameObject::Create("Player");
            player->SetTag("Player");
            player->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            player->AddComponent<Game::Character::HitEntity>()->Faction = Game::Factions::Faction::Player;
        });
        ASSERT_TRUE(engine::SceneManager::LoadScene("CityPolice"));
        engine::World::Get().Frame(kStep);
        traffic = TrafficManager::Instance();
        traffic->MaxCountVehicles = 0;
        traffic->MaxCountPedestrians = 0;
    }
    void TearDown() override { engine::World::Reset(); }

    GameObject* cam = nullptr;
    GameObject* city = nullptr;
    GameObject* player = nullptr;
    engine::NavMeshSurface* surface = nullptr;
    TrafficManager* traffic = nullptr;
};

// What became of one police car sent towards the player.
struct Chase {
    bool dropped = false;
    double seconds = 0;
    bool drowned = false;
    int corners = 0;  // of the paths the car's agent planned, sampled every second
    std::vector<Vec3> cornersOffRoad;
};

TEST_F(CityPolice, APoliceCarSentAHundredMetresAwayComesAlongTheStreetsAndDropsItsCrewByTheWantedPlayer) {
    const content::city::CityLayout& layout = city->GetComponent<content::city::CityMap>()->Layout();
    // On a carriageway or junction, give or take the width of the mesh's cells.
    auto onRoad = [&](const Vec3& p) {
        const engine::Vec2 q{p.x, p.z};
        for (const auto& r : layout.roads)
            if (r.strip.Widened(0.5f).Contains(q)) return true;
        for (const auto& j : layout.junctions)
            if (j.area.Expanded(0.5f).Contains(q)) return true;
        return false;
    };
    auto acrossWater = [&](const Vec3& a, const Vec3& b) {
        for (const auto& w : layout.water)
            for (float t = 0.f; t <= 1.f; t += 0.02f) {
                const Vec3 p = glm::mix(a, b, t);
                if (w.area.Contains({p.x, p.z})) return true;
            }
        return false;
    };
    auto* factions = engine::World::Get().FindObjectOfType<Game::Factions::FactionsManager>();
    ASSERT_NE(factions, nullptr);
    factions->lastCrimeTime = 1e9;
    factions->ChangePlayerRelations(Game::Factions::Faction::Police, -2.f);  // one star
    traffic->CopsPerStar = 100;  // a car each time, with the crews of earlier ones still out

    // Spawn places spread over the city: every so many road points a player place, and the first
    // road point after it 90 to 110 m away on the same side of the river.
    const auto& points = traffic->RoadGraph().points;
    constexpr int kChases = 6;
    int dropped = 0;
    const size_t stride = points.size() / kChases;
    for (int k = 0; k < kChases; ++k) {
        const RoadPoint* at = points[static_cast<size_t>(k) * stride + stride / 3];
        const RoadPoint* from = nullptr;
        for (size_t i = 0; i < points.size() && !from; ++i) {
            const RoadPoint* p = points[(static_cast<size_t>(k) * stride + i) % points.size()];
            const float d = glm::length(p->Point - at->Point);
            if (d > 90.f && d < 110.f && !p->RoadLinks.empty() && !acrossWater(p->Point, at->Point)) from = p;
        }
        ASSERT_NE(from, nullptr);
        SCOPED_TRACE(testing::Message() << "police from (" << from->Point.x << ", " << from->Point.z << ") to ("
                                        << at->Point.x << ", " << at->Point.z << ")");
        // The player stands on the street, with the camera and the game's mesh round him.
        player->transform().SetPosition(at->Point);
        cam->transform().SetPosition(at->Point + Vec3(0.f, 18.f, -10.f));
        surface->radius = content::nav::kBakeRadius;
        engine::World::Get().Frame(kStep);
        engine::NavMesh::Get().BakeNow();

        ASSERT_EQ(traffic->SpawnVehicleAtPoint(from), 1);
        Game::Vehicle::DrivableVehicle* car = traffic->SpawnedVehicles().back().Get();
        ASSERT_NE(car, nullptr);
        auto* pilot = car->GetComponentInChildren<Game::Vehicle::Autopilot>();
        ASSERT_NE(pilot, nullptr);
        engine::NavMeshAgent* agent = pilot->NavMeshAgent.Get();
        ASSERT_NE(agent, nullptr);
        Chase c;
        for (int step = 1; step <= static_cast<int>(30.0 / kStep) && !pilot->DriverExit; ++step) {
            engine::World::Get().Frame(kStep);
            c.seconds = step * kStep;
            c.drowned |= car->DeepInWater;
            if (step % 50 || !agent->HasPath()) continue;
            for (const Vec3& corner : agent->Path().corners) {
                ++c.corners;
                if (!onRoad(corner)) c.cornersOffRoad.push_back(corner);
            }
        }
        c.dropped = pilot->DriverExit;
        dropped += c.dropped;
        EXPECT_GT(c.corners, 0);
        EXPECT_TRUE(c.cornersOffRoad.empty()) << c.cornersOffRoad.size() << " of " << c.corners
                                              << " path corners off the streets, the first at ("
                                              << (c.cornersOffRoad.empty() ? 0.f : c.cornersOffRoad[0].x) << ", "
                                              << (c.cornersOffRoad.empty() ? 0.f : c.cornersOffRoad[0].z) << ")";
        std::printf("police car from %.0f m: %s after %.1f s, %.0f m away%s\n", glm::length(from->Point - at->Point),
                    c.dropped ? "crew out" : "still driving", c.seconds,
                    glm::length(car->transform().Position() - at->Point), c.drowned ? ", drowned" : "");
        traffic->CalmDownCops();
        factions->ChangePlayerRelations(Game::Factions::Faction::Police,
                                        -2.f - factions->GetPlayerRelationsValue(Game::Factions::Faction::Police));
    }
    EXPECT_GE(dropped, kChases * 2 / 3);
}

}  // namespace
