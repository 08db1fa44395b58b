// Weighted spawn lists: percentages, blends by sum and by distance, the draw, the police list per
// star and the seated driver per car model.
#include "vehicles/PrefabDistribution.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/FastSpawnArea.h"
#include "vehicles/SpawnVehicleList.h"
#include "vehicles/VehicleDriversWeight.h"

#include <gtest/gtest.h>

using namespace Game::Traffic;
using engine::GameObject;

namespace {

// Checks how weights turn into percentages, how lists blend and how one entry is picked from them.
// Each test starts in an emptied world with three bare objects that stand in for prefabs, so
// results can be compared by pointer. The pointers belong to that world and must not be used after
// its reset.
class SpawnLists : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        a = GameObject::Create("A");
        b = GameObject::Create("B");
        c = GameObject::Create("C");
    }
    void TearDown() override { engine::World::Reset(); }
    // Stores the weights exactly as given, without normalising, so a test that needs percentages
    // either passes numbers that add up to 100 or calls Normalize itself.
    PrefabDistribution List(std::initializer_list<std::pair<GameObject*, float>> chances) {
        PrefabDistribution d;
        for (auto [go, w] : chances) d.Chances.push_back({go, w});
        return d;
    }
    GameObject *a = nullptr, *b = nullptr, *c = nullptr;
};

}  // namespace

TEST_F(SpawnLists, WeightsBecomePercentagesAndBlend) {
    PrefabDistribution d = List({{a, 1.f}, {b, 2.f}});
    d.Normalize();
    // 1 of 3 is 33.333 percent and 2 of 3 is 66.667; the expected values show that results are
    // rounded to two decimals.
    EXPECT_FLOAT_EQ(d.Chances[0].Percent, 33.33f);
    EXPECT_FLOAT_EQ(d.Chances[1].Percent, 66.67f);

    const PrefabDistribution x = List({{a, 50.f}, {b, 50.f}}), y = List({{a, 100.f}});
    // The shares are added per prefab and scaled back to 100: a has 50 + 100 = 150 of 200, so 75;
    // b has 50 of 200, so 25. The shared prefab a is merged into one entry.
    const PrefabDistribution sum = PrefabDistribution::AverageDistribution({&x, &y});
    ASSERT_EQ(sum.Chances.size(), 2u);
    EXPECT_EQ(sum.Chances[0].Prefab.Get(), a);
    EXPECT_FLOAT_EQ(sum.Chances[0].Percent, 75.f);
    EXPECT_FLOAT_EQ(sum.Chances[1].Percent, 25.f);

    const PrefabDistribution onlyA = List({{a, 100.f}}), onlyB = List({{b, 100.f}});
    // The second number is a distance and weighs inversely: 1/1 against 1/2 gives 1 / 1.5 = 66.67
    // percent for the nearer list.
    PrefabDistribution near = PrefabDistribution::AverageDistanceDistribution({{&onlyA, 1.f}, {&onlyB, 2.f}});
    ASSERT_EQ(near.Chances.size(), 2u);
    EXPECT_FLOAT_EQ(near.Chances[0].Percent, 66.67f);
    EXPECT_FLOAT_EQ(near.Chances[1].Percent, 33.33f);
    // A contribution under 0.1 percent vanishes.
    PrefabDistribution far = PrefabDistribution::AverageDistanceDistribution({{&onlyA, 1.f}, {&onlyB, 2000.f}});
    // At distance 2000 the share of b is about 0.05 percent. It drops to zero, yet its entry stays
    // in the list.
    ASSERT_EQ(far.Chances.size(), 2u);
    EXPECT_FLOAT_EQ(far.Chances[0].Percent, 100.f);
    EXPECT_FLOAT_EQ(far.Chances[1].Percent, 0.f);

    // A list without weight stays as it is rather than dividing by zero.
    PrefabDistribution zero = List({{a, 0.f}});
    zero.Normalize();
    EXPECT_EQ(zero.Chances[0].Percent, 0.f);
}

TEST_F(SpawnLists, DrawWalksTheRunningSum) {
    const PrefabDistribution d = List({{a, 25.f}, {b, 25.f}, {c, 50.f}});
    const struct {
        float r;
        GameObject* expected;
    } cases[] = {{0.f, a}, {24.99f, a}, {25.f, b}, {50.f, c}, {100.f, c}};
    // The running sums are 25, 50 and 100. A draw equal to a sum falls to the next entry, so 25
    // gives b, while 100 still gives the last one.
    for (const auto& k : cases) EXPECT_EQ(d.PrefabAt(k.r), k.expected) << k.r;
    EXPECT_EQ(PrefabDistribution().GetRandomPrefab(), nullptr);
    EXPECT_EQ(d.GetStatusForLog(), "25% - A\n25% - B\n50% - C\n");
}

TEST_F(SpawnLists, PoliceListByStarAndDriverByModel) {
    CopsSpawnLists cops;
    // Without lists there is nothing to clamp to, so the result is null.
    EXPECT_EQ(cops.GetListByStar(1), nullptr);
    cops.m_Details.resize(3);
    // Star n reads entry n - 1, clamped at both ends: 0 stars use the first list and 5 stars the
    // last of three.
    EXPECT_EQ(cops.GetListByStar(0), &cops.m_Details[0]);
    EXPECT_EQ(cops.GetListByStar(1), &cops.m_Details[0]);
    EXPECT_EQ(cops.GetListByStar(2), &cops.m_Details[1]);
    EXPECT_EQ(cops.GetListByStar(5), &cops.m_Details[2]);

    auto* weights = GameObject::Create("Weights")->AddComponent<VehicleDriversWeight>();
    GameObject* fallback = GameObject::Create("Default");
    fallback->AddComponent<Game::Vehicle::DummyDriver>();
    GameObject* seated = GameObject::Create("Seated");
    seated->AddComponent<Game::Vehicle::DummyDriver>();
    weights->DefaultDriver = fallback;
    weights->VehicleDistributions.push_back({a, List({{seated, 1.f}})});
    weights->VehicleDistributions.push_back({b, List({{c, 1.f}})});  // c carries no look-alike
    EXPECT_EQ(weights->GetVehicleDriver(a), seated);
    EXPECT_EQ(weights->GetVehicleDriver(b), fallback);
    // Model c has no entry in the table at all, which also leads to the default driver.
    EXPECT_EQ(weights->GetVehicleDriver(c), fallback);
}

TEST(FastSpawnAreaTest, PlayerCountsAsInsideForASecondAfterLeaving) {
    engine::World::Reset();
    // The stamp is static and outlives a world reset, so it is cleared here and again at the end.
    // Zero counts as no visit.
    FastSpawnArea::lastTimeTriggerStay = 0.0;
    EXPECT_FALSE(FastSpawnArea::PlayerInArea());
    engine::World::Get().Frame(0.1);
    const double stamp = FastSpawnArea::lastTimeTriggerStay = engine::Time::Now();
    while (engine::Time::Now() < stamp + 0.9) engine::World::Get().Frame(0.1);
    EXPECT_TRUE(FastSpawnArea::PlayerInArea());
    while (engine::Time::Now() < stamp + 1.05) engine::World::Get().Frame(0.1);
    EXPECT_FALSE(FastSpawnArea::PlayerInArea());
    FastSpawnArea::lastTimeTriggerStay = 0.0;
    engine::World::Reset();
}
