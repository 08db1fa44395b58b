// Traffic on a small loop: spawns within the cap, drivers keep their lanes, stop for stop boxes
// and drive on when they go, and every car spawned is either alive or was handed back.
#include "TrafficFixture.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"

#include <cstdio>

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
    TrafficManager* m = MakeManager(Loop(30.f, 25.f), 3);
    Run(40.0);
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
