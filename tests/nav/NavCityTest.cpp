// The navigation mesh of the generated city: a walk from one river bank's sidewalk to the other's
// crosses on a bridge, keeps out of buildings and water and stays on the mesh; the run summary's
// line.
#include "content/city/CityBuilder.h"
#include "content/city/CityGenerator.h"
#include "content/city/CityMap.h"
#include "content/nav/NavPlacement.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/DetourNavMesh.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavTileBaker.h"
#include "engine/nav/StraightNavMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <tuple>
#include <vector>

namespace {

using namespace content::city;
using engine::NavMesh;
using engine::Vec2;
using engine::Vec3;

// Builds one city from a fixed seed for each fixture test, feeds its geometry into a navigation
// mesh, bakes it and checks what comes out. The two walking tests use the shared mesh in a set
// order: add the city, choose the region, finish the bake, and only then ask for a path or send an
// agent. The shortcut test first compares raw tile layers from two bakers, then the edges of two
// meshes of its own. The summary test stands outside the fixture and needs no city.
class NavCityTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        city_ = BuildCity(engine::SceneManager::ActiveScene(), kDefaultCitySeed);
        engine::World::Get().Frame(0.02);
    }
    void TearDown() override { engine::World::Reset(); }
    const CityLayout& Layout() const { return city_->GetComponent<CityMap>()->Layout(); }

    // The sidewalk point nearest `want` (on a sidewalk slab's middle line).
    Vec3 Sidewalk(Vec2 want) const {
        // Stays at the origin if the layout has no sidewalk slab.
        Vec3 best{0.f};
        float bestD = FLT_MAX;
        for (const Slab& s : Layout().slabs) {
            if (s.surface != Surface::Sidewalk) continue;
            const Vec2 ab = s.area.b - s.area.a;
            // Projects `want` on the slab's middle line and keeps off its ends. For a line from
            // (0, 0) to (100, 0) and want (130, 8), 13000 / 10000 = 1.3 is clamped to 0.95, giving
            // (95, 0). The 1e-6 floor avoids dividing by zero on a slab of no length.
            const float t = glm::clamp(glm::dot(want - s.area.a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.05f, 0.95f);
            const Vec2 p = s.area.a + ab * t;
            // The layout is flat, so its y becomes the world's z, and the slab's top gives the
            // height.
            if (glm::distance(p, want) < bestD) bestD = glm::distance(p, want), best = {p.x, s.top, p.y};
        }
        return best;
    }

    engine::GameObject* city_ = nullptr;
};

TEST_F(NavCityTest, WalkAcrossTheRiverTakesABridgeAndKeepsOutOfBuildingsAndWater) {
    const CityLayout& city = Layout();
    ASSERT_FALSE(city.water.empty());
    ASSERT_FALSE(city.bridges.empty());
    const Rect river = city.water.front().area;
    // Two sidewalks facing each other across the river, 40 m beside a bridge.
    const Bridge& bridge = city.bridges[city.bridges.size() / 2];
    const float x = bridge.deck.a.x + 40.f;
    // Each wanted point lies 8 m behind its bank, but the nearest sidewalk may be elsewhere, so
    // the two asserts below make sure the ends are still on opposite sides.
    const Vec3 from = Sidewalk({x, river.minZ - 8.f}), to = Sidewalk({x, river.maxZ + 8.f});
    ASSERT_LT(from.z, river.minZ);
    ASSERT_GT(to.z, river.maxZ);

    NavMesh& mesh = NavMesh::Get();
    content::nav::AddCity(mesh, *city_);
    // Half the distance covers only the two ends; the extra 60 m takes in the bridge, 40 m to the
    // side. Ends 100 m apart give 110 m.
    mesh.UpdateAround((from + to) * 0.5f, glm::distance(from, to) * 0.5f + 60.f);
    mesh.BakeNow();

    engine::NavPath path;
    ASSERT_TRUE(mesh.CalculatePath(from, to, engine::NavArea::AllAreas, path));
    // A found path may still stop short, so the status and the last corner are checked as well.
    EXPECT_EQ(path.status, engine::NavPathStatus::Complete);
    EXPECT_LT(glm::distance(path.corners.back(), to), 0.5f);
    for (int a : path.areas) EXPECT_NE(a, engine::NavArea::Water);

    bool onBridge = false;
    // With fewer than two corners nothing is sampled, and the bridge check after the loop then
    // fails.
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vec3 a = path.corners[i - 1], b = path.corners[i];
        // Samples lie about half a metre apart: 3.2 m gives 6 steps of 0.53 m. At least one step
        // keeps the division below valid when two corners nearly meet.
        const int n = std::max(1, static_cast<int>(glm::distance(a, b) / 0.5f));
        for (int k = 0; k <= n; ++k) {
            const Vec3 q = glm::mix(a, b, static_cast<float>(k) / static_cast<float>(n));
            const Vec2 q2{q.x, q.z};
            for (const Building& bld : city.buildings) {
                const Rect& f = bld.footprint;
                // The footprint is shrunk by 5 cm on each side, so a path that touches a wall
                // still passes.
                ASSERT_FALSE(q.x > f.minX + 0.05f && q.x < f.maxX - 0.05f && q.z > f.minZ + 0.05f && q.z < f.maxZ - 0.05f)
                    << "inside a building at " << q.x << ", " << q.z;
            }
            if (river.Contains(q2)) {
                // Over the river only on a deck, never down in the water.
                ASSERT_GT(q.y, -0.5f) << "in the water at " << q.x << ", " << q.z;
                // Only the chosen bridge counts; the extra metre accepts samples on the deck's
                // very edge.
                onBridge |= bridge.deck.Widened(1.f).Contains(q2);
            }
            engine::NavHit hit;
            ASSERT_TRUE(mesh.SamplePosition(q, 0.6f, engine::NavArea::AllAreas, hit)) << q.x << ", " << q.z;
        }
    }
    EXPECT_TRUE(onBridge);
    // Going 40 m aside and back adds at most 80 m, so 30 leaves room for cut corners.
    EXPECT_GT(path.Length(), glm::distance(from, to) + 30.f);  // out to the bridge and back
}

TEST_F(NavCityTest, AgentWalksFiftyMetresAlongASidewalkAndStops) {
    const CityLayout& city = Layout();
    // The longest straight sidewalk.
    const Slab* walk = nullptr;
    // The strict comparison keeps the first of equally long slabs.
    for (const Slab& s : city.slabs)
        if (s.surface == Surface::Sidewalk && (!walk || s.area.Length() > walk->area.Length())) walk = &s;
    ASSERT_NE(walk, nullptr);
    // The walk starts 5 m in and runs 50 m, so it ends at 55 m, still clear of the slab's far end.
    ASSERT_GT(walk->area.Length(), 60.f);
    const Vec2 d = walk->area.Direction();
    const Vec2 a2 = walk->area.a + d * 5.f, b2 = a2 + d * 50.f;
    const Vec3 a{a2.x, walk->top, a2.y}, b{b2.x, walk->top, b2.y};

    NavMesh& mesh = NavMesh::Get();
    content::nav::AddCity(mesh, *city_);
    // The walk reaches 25 m either side of its middle, which leaves 15 m of mesh to spare.
    mesh.UpdateAround((a + b) * 0.5f, 40.f);
    mesh.BakeNow();

    auto* go = engine::GameObject::Create("Walker");
    go->transform().SetPosition(a);
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    agent->stoppingDistance = 1.f;
    ASSERT_TRUE(agent->SetDestination(b));
    // Speed and remaining distance are summed, so the loop goes on while the agent has not set off
    // yet or is still moving fast near the goal. The limit of 2000 frames is 40 s of game time.
    for (int i = 0; i < 2000 && glm::length(agent->Velocity()) + agent->RemainingDistance() > agent->stoppingDistance; ++i)
        engine::World::Get().Frame(0.02);
    // Another half second shows that the agent has come to rest there and does not run on past the
    // goal.
    engine::World::Get().Frame(0.5);
    const Vec3 end = go->transform().Position();
    EXPECT_LE(glm::distance(Vec2(end.x, end.z), b2), agent->stoppingDistance + 0.1f);
    EXPECT_NEAR(end.y, walk->top, 0.3f);
}

// The bake's shortcuts (bottom faces left out, equal heightfields sharing their layers) must give
// the very layers of the plain bake, over the river with its bridge and among blocks and streets,
// and so the very polygons people walk.
TEST_F(NavCityTest, ShortcutBakesGiveTheSameLayersAndPolygonsAsPlainOnes) {
    engine::nav::GeometrySet geometry;
    geometry.Set(1, engine::nav::CollectStaticGeometry(city_->transform().Find("Colliders")->gameObject(), ~0u));
    geometry.Set(2, engine::nav::CollectAreaVolumes(city_->transform().Find("WaterTriggers")->gameObject(),
                                                    engine::NavArea::Water));
    engine::NavBakeSettings plainSettings;
    // The fast baker takes the default settings; the counts checked further down prove that its
    // shortcuts were on.
    plainSettings.bakeShortcuts = false;
    engine::nav::TileBaker plain(plainSettings), fast(engine::NavBakeSettings{});
    const float tile = static_cast<float>(plainSettings.tileCells) * plainSettings.cellSize;
    // Floor, not a plain cast, keeps negative coordinates in the right tile: with 20 m tiles, x =
    // -5 gives -1, where a cast would give 0.
    auto key = [&](Vec2 p) { return std::pair{static_cast<int>(std::floor(p.x / tile)), static_cast<int>(std::floor(p.y / tile))}; };
    std::vector<std::pair<int, int>> tiles;
    const Rect river = Layout().water.front().area;
    const Bridge& bridge = Layout().bridges[Layout().bridges.size() / 2];
    const auto [bx, by] = key({bridge.deck.a.x, (river.minZ + river.maxZ) * 0.5f});
    // Five rows of 13 tiles centred on the bridge at mid-river; the 24 below bring the list to 89.
    for (int ty = by - 2; ty <= by + 2; ++ty)
        for (int tx = bx - 6; tx <= bx + 6; ++tx) tiles.emplace_back(tx, ty);
    // Blocks and streets round the game's start, where several tiles repeat.
    for (int ty = 6; ty <= 9; ++ty)
        for (int tx = 9; tx <= 14; ++tx) tiles.emplace_back(tx, ty);

    int layers = 0, withWater = 0;
    for (const auto& [tx, ty] : tiles) {
        // Both bakers get the same gathered input, so a difference can come only from the bake
        // itself.
        const engine::nav::TileInput in = engine::nav::GatherTile(geometry, plainSettings, tx, ty);
        withWater += !in.volumes.empty();
        engine::nav::TileLayers a, b;
        plain.Bake(in, a);
        fast.Bake(in, b);
        ASSERT_EQ(a.size(), b.size()) << "tile " << tx << ", " << ty;
        // Equal counts were asserted first, so indexing `b` is valid; sizes are compared before
        // bytes, so memcmp stays within both layers.
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_TRUE(a[i].second == b[i].second && std::memcmp(a[i].first, b[i].first, a[i].second) == 0)
                << "tile " << tx << ", " << ty << " layer " << i;
        layers += static_cast<int>(a.size());
        // The caller owns the layers of both bakes and frees them once compared.
        engine::nav::FreeLayers(a);
        engine::nav::FreeLayers(b);
    }
    // These two minimums keep the comparison from passing on empty tiles or on land alone.
    EXPECT_GT(layers, 80);
    EXPECT_GT(withWater, 0);
    // Both shortcuts were taken, and neither everywhere.
    const auto& counts = fast.GetCounts();
    EXPECT_GT(counts.reused, 5);
    EXPECT_LT(counts.reused, counts.bakes / 2);
    EXPECT_GT(counts.skippedFaces, 0);
    EXPECT_EQ(plain.GetCounts().reused + plain.GetCounts().skippedFaces, 0);

    using Edge = std::tuple<float, float, float, float, float, float, int, bool>;
    // Bakes a mesh of its own, apart from the shared one, and returns its edges as sorted tuples,
    // so the order in which edges are visited does not matter.
    auto bake = [&](bool shortcuts, engine::NavMeshStats& stats) {
        engine::NavBakeSettings settings;
        settings.bakeShortcuts = shortcuts;
        engine::DetourNavMesh mesh(settings);
        content::nav::AddCity(mesh, *city_);
        mesh.UpdateAround({bridge.deck.a.x, 0.f, river.minZ}, 40.f);
        mesh.BakeNow();
        stats = mesh.Stats();
        std::vector<Edge> edges;
        mesh.ForEachEdge([&](const Vec3& a, const Vec3& b, int area, bool border) {
            edges.emplace_back(a.x, a.y, a.z, b.x, b.y, b.z, area, border);
        });
        std::sort(edges.begin(), edges.end());
        return edges;
    };
    engine::NavMeshStats plainStats, fastStats;
    const std::vector<Edge> plainEdges = bake(false, plainStats), fastEdges = bake(true, fastStats);
    EXPECT_GT(plainStats.tiles, 10);
    EXPECT_EQ(plainStats.tiles, fastStats.tiles);
    EXPECT_EQ(plainStats.polys, fastStats.polys);
    ASSERT_FALSE(plainEdges.empty());
    // Exact float equality is meant here: identical layers must lead to identical polygons, with
    // no tolerance.
    EXPECT_TRUE(plainEdges == fastEdges);
}

TEST(NavSummary, ReportsTilesPolysAgentsAndPaths) {
    engine::World::Reset();
    EXPECT_EQ(content::nav::NavSummary(), "nav: 0 tiles, 0 polys, 0 agents, 0 paths");
    // The stub takes a path request without any baked tile, so the agent and path counts rise
    // while tiles and polygons stay at 0.
    NavMesh::InstallStub();
    auto* go = engine::GameObject::Create("Walker");
    go->AddComponent<engine::NavMeshAgent>()->SetDestination({0.f, 0.f, 5.f});
    EXPECT_EQ(content::nav::NavSummary(), "nav: 0 tiles, 0 polys, 1 agents, 1 paths");
    engine::World::Reset();
}

}  // namespace
