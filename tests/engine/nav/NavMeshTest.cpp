// The mesh on Recast/Detour over a small yard: paths round walls and water, carving obstacles,
// queries off the mesh, tile streaming, and the straight-line stub.
#include "NavFixture.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAreaBoxes.h"
#include "engine/nav/StraightNavMesh.h"

#include <cmath>

namespace nav_test {

namespace NavArea = engine::NavArea;
using engine::NavHit;
using engine::NavMesh;
using engine::NavPath;
using engine::NavPathStatus;
using engine::Vec3;

namespace {

// True when some point of the path's segments (sampled every 0.25 m) lies within the x/z box.
bool PathEnters(const NavPath& p, float minX, float maxX, float minZ, float maxZ) {
    for (size_t i = 1; i < p.corners.size(); ++i) {
        const Vec3 a = p.corners[i - 1], b = p.corners[i];
        const int n = std::max(1, static_cast<int>(glm::distance(a, b) / 0.25f));
        for (int k = 0; k <= n; ++k) {
            const Vec3 q = a + (b - a) * (static_cast<float>(k) / static_cast<float>(n));
            if (q.x > minX && q.x < maxX && q.z > minZ && q.z < maxZ) return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(NavTest, PathGoesRoundAWallAndStaysOnTheMesh) {
    NavMesh::Get().AddStaticGeometry(*Yard(true));
    Bake();
    const auto stats = NavMesh::Get().Stats();
    EXPECT_GT(stats.tiles, 0);
    EXPECT_GT(stats.polys, 0);
    EXPECT_EQ(stats.pendingTiles, 0);

    NavPath path;
    ASSERT_TRUE(NavMesh::Get().CalculatePath({0.f, 0.f, -10.f}, {0.f, 0.f, 10.f}, NavArea::AllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().z, -10.f, 0.3f);
    EXPECT_NEAR(path.corners.back().z, 10.f, 0.3f);
    // Round an end of the wall (|x| >= 20 plus the agent's radius), never through it.
    EXPECT_GT(path.Length(), 40.f);
    EXPECT_FALSE(PathEnters(path, -20.f, 20.f, -2.f, 2.f));
    for (const Vec3& c : path.corners) {
        NavHit hit;
        EXPECT_TRUE(NavMesh::Get().SamplePosition(c, 0.5f, NavArea::AllAreas, hit)) << c.x << " " << c.z;
        EXPECT_NEAR(c.y, 0.f, 0.3f);
    }
}

TEST_F(NavTest, ObstacleOnTheWayReroutesTheNextPathAndLeavesWithItsRemoval) {
    NavMesh& mesh = NavMesh::Get();
    mesh.AddStaticGeometry(*Yard(false));
    Bake();
    const Vec3 from{1.f, 0.f, -20.f}, to{1.f, 0.f, 20.f};
    NavPath before;
    ASSERT_TRUE(mesh.CalculatePath(from, to, NavArea::AllAreas, before));
    EXPECT_NEAR(before.Length(), 40.f, 0.01f);  // open ground: straight

    const uint64_t version = mesh.Version();
    const int id = mesh.AddObstacle({0.f, 1.f, 0.f}, {6.f, 1.f, 1.f}, 0.f);
    ASSERT_GT(id, 0);
    mesh.Poll();
    EXPECT_GT(mesh.Version(), version);
    NavPath after;
    ASSERT_TRUE(mesh.CalculatePath(from, to, NavArea::AllAreas, after));
    EXPECT_GT(after.Length(), 41.f);
    EXPECT_FALSE(PathEnters(after, -6.f, 6.f, -1.f, 1.f));

    // A turned obstacle carves its own footprint: 45 degrees still blocks the straight line.
    mesh.RemoveObstacle(id);
    mesh.AddObstacle({0.f, 1.f, 0.f}, {6.f, 1.f, 1.f}, 45.f);
    mesh.Poll();
    NavPath turned;
    ASSERT_TRUE(mesh.CalculatePath(from, to, NavArea::AllAreas, turned));
    EXPECT_GT(turned.Length(), 40.3f);
    EXPECT_EQ(mesh.Stats().obstacles, 1);
}

TEST_F(NavTest, ObstacleAddedBeforeItsTileIsBakedCarvesItToo) {
    NavMesh& mesh = NavMesh::Get();
    mesh.AddStaticGeometry(*Yard(false));
    mesh.AddObstacle({0.f, 1.f, 0.f}, {6.f, 1.f, 1.f}, 0.f);
    Bake();
    NavPath path;
    ASSERT_TRUE(mesh.CalculatePath({0.f, 0.f, -20.f}, {0.f, 0.f, 20.f}, NavArea::AllAreas, path));
    EXPECT_FALSE(PathEnters(path, -6.f, 6.f, -1.f, 1.f));
}

TEST_F(NavTest, QueriesOffTheMeshReportNoPathAndWhichEndIsOffWithoutWarning) {
    NavMesh& mesh = NavMesh::Get();
    mesh.AddStaticGeometry(*Yard(true));
    Bake();
    engine::LogCapture log;
    const struct {
        Vec3 from, to;
        bool startOffMesh, endOffMesh;
    } cases[] = {
        {{500.f, 0.f, 500.f}, {0.f, 0.f, 10.f}, true, false},   // start far away
        {{0.f, 0.f, -10.f}, {0.f, 30.f, 10.f}, false, true},    // end high above
        {{0.f, -30.f, 0.f}, {0.f, 0.f, 10.f}, true, false},     // start deep below the yard
        {{900.f, 0.f, 0.f}, {-900.f, 0.f, 0.f}, true, false},   // both off: the start is told
    };
    for (const auto& c : cases) {
        NavPath path;
        path.corners = {Vec3{1.f}};
        EXPECT_FALSE(mesh.CalculatePath(c.from, c.to, NavArea::AllAreas, path));
        EXPECT_EQ(path.status, NavPathStatus::Invalid);
        EXPECT_TRUE(path.corners.empty());
        EXPECT_EQ(path.startOffMesh, c.startOffMesh);
        EXPECT_EQ(path.endOffMesh, c.endOffMesh);
    }
    // A path planned after a failed one does not keep its marks.
    NavPath path;
    ASSERT_FALSE(mesh.CalculatePath({500.f, 0.f, 500.f}, {0.f, 30.f, 10.f}, NavArea::AllAreas, path));
    ASSERT_FALSE(mesh.CalculatePath({0.f, 0.f, -10.f}, {0.f, 30.f, 10.f}, NavArea::AllAreas, path));
    EXPECT_FALSE(path.startOffMesh);
    ASSERT_TRUE(mesh.CalculatePath({0.f, 0.f, -10.f}, {30.f, 0.f, 10.f}, NavArea::AllAreas, path));
    EXPECT_FALSE(path.endOffMesh);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    NavHit hit;
    EXPECT_FALSE(mesh.SamplePosition({0.f, 0.f, 300.f}, 2.f, NavArea::AllAreas, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(NavTest, AreaMaskLeavingOutWalkableFindsNothing) {
    NavMesh& mesh = NavMesh::Get();
    mesh.AddStaticGeometry(*Yard(false));
    Bake();
    NavPath path;
    EXPECT_FALSE(mesh.CalculatePath({0.f, 0.f, -5.f}, {0.f, 0.f, 5.f}, 1u << NavArea::Water, path));
    EXPECT_TRUE(mesh.CalculatePath({0.f, 0.f, -5.f}, {0.f, 0.f, 5.f}, 1u << NavArea::Walkable, path));
}

// Area boxes without colliders: an L-shaped lane of one area (a box along z, then one turned a
// quarter round, so along x) takes a path of that area alone round the corner, while a walker cuts
// straight across; a box on an object that moved marks where the object is.
TEST_F(NavTest, AreaBoxesMarkALaneThatAPathOfTheirAreaAloneKeepsTo) {
    constexpr int kLane = 5;
    NavMesh& mesh = NavMesh::Get();
    mesh.AddStaticGeometry(*Yard(false));
    auto* lanes = engine::GameObject::Create("Lanes");
    lanes->transform().SetPosition({0.f, 0.f, -10.f});
    auto* boxes = lanes->AddComponent<engine::NavMeshAreaBoxes>();
    boxes->boxes.push_back({{-20.f, 0.f, 10.f}, {2.f, 0.5f, 22.f}, 0.f});   // x -22..-18, z -22..22
    boxes->boxes.push_back({{0.f, 0.f, 30.f}, {2.f, 0.5f, 22.f}, 90.f});   // x -22..22, z 18..22
    mesh.AddAreaVolume(*lanes, kLane);
    Bake();

    const Vec3 from{-20.f, 0.f, -15.f}, to{15.f, 0.f, 20.f};
    NavPath lane, walk;
    ASSERT_TRUE(mesh.CalculatePath(from, to, 1u << kLane, lane));
    EXPECT_EQ(lane.status, engine::NavPathStatus::Complete);
    EXPECT_FALSE(PathEnters(lane, -17.5f, 30.f, -30.f, 17.5f));  // never inside the L
    for (int a : lane.areas) EXPECT_EQ(a, kLane);
    ASSERT_TRUE(mesh.CalculatePath(from, to, NavArea::AllAreas, walk));
    EXPECT_LT(walk.Length(), lane.Length() - 10.f);
    NavHit hit;
    EXPECT_FALSE(mesh.SamplePosition({0.f, 0.f, 0.f}, 1.f, 1u << kLane, hit));

    // Moved along x, the lane's upright is marked where it now is.
    lanes->transform().SetPosition({30.f, 0.f, -10.f});
    mesh.AddAreaVolume(*lanes, kLane);
    Bake();
    EXPECT_TRUE(mesh.SamplePosition({10.f, 0.f, 0.f}, 0.5f, 1u << kLane, hit));
    EXPECT_FALSE(mesh.SamplePosition({-20.f, 0.f, 0.f}, 1.f, 1u << kLane, hit));
}

TEST_F(NavTest, WaterIsDetouredRoundAndReportedWhereAPathMustCrossIt) {
    NavMesh& mesh = NavMesh::Get();
    mesh.AddStaticGeometry(*Yard(false));
    // A pond 20 wide across the middle (x in -20..20), shallow enough to wade.
    auto* pond = engine::GameObject::Create("Pond");
    Box(pond, {0.f, -0.5f, 0.f}, {40.f, 1.5f, 10.f}, true);
    mesh.AddAreaVolume(*pond, NavMesh::GetAreaFromName("Water"));
    Bake();
    EXPECT_EQ(NavMesh::GetAreaFromName("Water"), NavArea::Water);

    // Going round costs less than wading at cost 10: the path keeps out.
    NavPath path;
    ASSERT_TRUE(mesh.CalculatePath({0.f, 0.f, -10.f}, {0.f, 0.f, 10.f}, NavArea::AllAreas, path));
    EXPECT_FALSE(PathEnters(path, -19.f, 19.f, -4.f, 4.f));
    for (int a : path.areas) EXPECT_NE(a, NavArea::Water);

    // Cheap water: straight through, and the path says where it is wet.
    NavMesh::SetAreaCost(NavArea::Water, 1.f);
    ASSERT_TRUE(mesh.CalculatePath({0.f, 0.f, -10.f}, {0.f, 0.f, 10.f}, NavArea::AllAreas, path));
    EXPECT_LT(path.Length(), 21.f);
    EXPECT_NE(std::find(path.areas.begin(), path.areas.end(), NavArea::Water), path.areas.end());
    NavHit hit;
    ASSERT_TRUE(mesh.SamplePosition({0.f, 0.f, 0.f}, 1.f, NavArea::AllAreas, hit));
    EXPECT_EQ(hit.area, NavArea::Water);
    // Without water in the mask the pond is a hole.
    EXPECT_TRUE(mesh.CalculatePath({0.f, 0.f, -10.f}, {0.f, 0.f, 10.f}, ~(1u << NavArea::Water), path));
    EXPECT_FALSE(PathEnters(path, -19.f, 19.f, -4.f, 4.f));
}

TEST_F(NavTest, RaycastAlongTheMeshStopsAtWallsOnly) {
    NavMesh& mesh = NavMesh::Get();
    mesh.AddStaticGeometry(*Yard(true));
    Bake();
    NavHit hit;
    EXPECT_TRUE(mesh.Raycast({0.f, 0.f, -10.f}, {0.f, 0.f, 10.f}, NavArea::AllAreas, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.z, -2.4f, 0.5f);  // the wall face less the agent's radius
    EXPECT_LT(hit.normal.z, -0.9f);
    EXPECT_FALSE(mesh.Raycast({30.f, 0.f, -10.f}, {30.f, 0.f, 10.f}, NavArea::AllAreas, hit));
    EXPECT_NEAR(hit.position.z, 10.f, 0.01f);
    const Vec3 moved = mesh.MoveAlongSurface({0.f, 0.f, -10.f}, {0.f, 0.f, 0.f}, NavArea::AllAreas);
    EXPECT_LT(moved.z, -2.f);
}

TEST_F(NavTest, TilesSwapInAFixedNumberOfPollsAfterQueueingAndGoWhenFarAway) {
    auto own = std::make_unique<engine::DetourNavMesh>();
    engine::DetourNavMesh& mesh = *own;
    NavMesh::Install(std::move(own));
    const int latency = mesh.Settings().latencyPolls;
    mesh.AddStaticGeometry(*Yard(false));
    mesh.UpdateAround({0.f, 0.f, 0.f}, 20.f);
    for (int i = 0; i < latency; ++i) {
        mesh.Poll();
        EXPECT_EQ(mesh.Stats().tiles, 0) << "poll " << i;
    }
    mesh.Poll();
    EXPECT_EQ(mesh.Stats().tiles, mesh.Settings().submitsPerPoll);
    for (int i = 0; i < 40; ++i) mesh.Poll();
    const int near = mesh.Stats().tiles;
    EXPECT_GT(near, mesh.Settings().submitsPerPoll);
    EXPECT_EQ(mesh.Stats().pendingTiles, 0);
    // The yard is 100 wide: from 500 away nothing is wanted, and what was baked goes.
    mesh.UpdateAround({500.f, 0.f, 0.f}, 20.f);
    mesh.Poll();
    EXPECT_EQ(mesh.Stats().tiles, 0);
}

// A viewer creeping along (a few centimetres a poll, as a walk seen frame by frame, then a turn
// back): every poll leaves the same tiles, baked and pending, as polls that look at every tile.
TEST_F(NavTest, ACreepingViewerGetsTheSameTilesAsPollsThatLookAtEveryTile) {
    auto* ground = engine::GameObject::Create("Ground");
    Box(ground, {100.f, -1.f, 0.f}, {320.f, 2.f, 40.f});
    engine::NavBakeSettings plainSettings;
    plainSettings.bakeShortcuts = false;
    engine::DetourNavMesh plain(plainSettings), fast;
    plain.AddStaticGeometry(*ground);
    fast.AddStaticGeometry(*ground);
    Vec3 viewer{0.f, 0.f, 3.f};
    for (int i = 0; i < 5000; ++i) {
        viewer.x += i < 4000 ? 0.05f : -0.04f;
        viewer.z = 3.f + 4.f * std::sin(static_cast<float>(i) * 0.002f);
        plain.UpdateAround(viewer, 20.f);
        fast.UpdateAround(viewer, 20.f);
        plain.Poll();
        fast.Poll();
        const engine::NavMeshStats a = plain.Stats(), b = fast.Stats();
        ASSERT_TRUE(a.tiles == b.tiles && a.polys == b.polys && a.pendingTiles == b.pendingTiles) << "poll " << i;
    }
    // It did move on: the start was dropped, round the viewer is baked.
    engine::NavHit hit;
    EXPECT_FALSE(fast.SamplePosition({0.f, 0.f, 0.f}, 0.5f, NavArea::AllAreas, hit));
    EXPECT_TRUE(fast.SamplePosition(viewer, 1.f, NavArea::AllAreas, hit));
}

TEST_F(NavTest, RemovingGeometryRebakesItsTiles) {
    NavMesh& mesh = NavMesh::Get();
    Yard(false);
    auto* wall = engine::GameObject::Create("Wall");
    Box(wall, {0.f, 2.f, 0.f}, {40.f, 4.f, 4.f});
    mesh.AddStaticGeometry(*yard_);
    mesh.AddStaticGeometry(*wall);
    Bake();
    NavPath path;
    ASSERT_TRUE(mesh.CalculatePath({0.f, 0.f, -10.f}, {0.f, 0.f, 10.f}, NavArea::AllAreas, path));
    EXPECT_GT(path.Length(), 40.f);
    mesh.RemoveGeometry(*wall);
    EXPECT_GT(mesh.Stats().pendingTiles, 0);
    mesh.BakeNow();
    ASSERT_TRUE(mesh.CalculatePath({0.f, 0.f, -10.f}, {0.f, 0.f, 10.f}, NavArea::AllAreas, path));
    EXPECT_NEAR(path.Length(), 20.f, 0.5f);
}

TEST_F(NavTest, TilesComingBackAfterADropShowWhatChangedWhileAway) {
    NavMesh& mesh = NavMesh::Get();
    Yard(false);
    auto* wall = engine::GameObject::Create("Wall");
    Box(wall, {0.f, 2.f, 0.f}, {40.f, 4.f, 4.f});
    mesh.AddStaticGeometry(*yard_);
    mesh.AddStaticGeometry(*wall);
    Bake();
    NavPath path;
    ASSERT_TRUE(mesh.CalculatePath({0.f, 0.f, -10.f}, {0.f, 0.f, 10.f}, NavArea::AllAreas, path));
    EXPECT_GT(path.Length(), 40.f);
    // Away: the tiles go; back: the unchanged ones return as they were.
    mesh.UpdateAround({800.f, 0.f, 0.f}, 20.f);
    mesh.BakeNow();
    EXPECT_EQ(mesh.Stats().tiles, 0);
    Bake();
    ASSERT_TRUE(mesh.CalculatePath({0.f, 0.f, -10.f}, {0.f, 0.f, 10.f}, NavArea::AllAreas, path));
    EXPECT_GT(path.Length(), 40.f);
    // The wall goes while nobody looks: coming back shows the open yard.
    mesh.UpdateAround({800.f, 0.f, 0.f}, 20.f);
    mesh.BakeNow();
    mesh.RemoveGeometry(*wall);
    Bake();
    ASSERT_TRUE(mesh.CalculatePath({0.f, 0.f, -10.f}, {0.f, 0.f, 10.f}, NavArea::AllAreas, path));
    EXPECT_NEAR(path.Length(), 20.f, 0.5f);
}

TEST_F(NavTest, EdgesOfTheDevelopmentViewOutlineTheMesh) {
    NavMesh& mesh = NavMesh::Get();
    mesh.AddStaticGeometry(*Yard(true));
    Bake();
    int edges = 0, borders = 0;
    mesh.ForEachEdge([&](const Vec3& a, const Vec3& b, int, bool border) {
        ++edges;
        borders += border;
        EXPECT_GT(glm::distance(a, b), 0.f);
    });
    EXPECT_GT(borders, 4);
    EXPECT_GT(edges, borders);
}

TEST_F(NavTest, StubAnswersWithStraightLines) {
    NavMesh& stub = NavMesh::InstallStub();
    EXPECT_NE(dynamic_cast<engine::StraightNavMesh*>(&stub), nullptr);
    NavPath path;
    ASSERT_TRUE(stub.CalculatePath({0.f, 0.f, 0.f}, {30.f, 0.f, 40.f}, NavArea::AllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_FLOAT_EQ(path.Length(), 50.f);
    NavHit hit;
    EXPECT_TRUE(stub.SamplePosition({3.f, 4.f, 5.f}, 0.1f, NavArea::AllAreas, hit));
    EXPECT_EQ(hit.position, (Vec3{3.f, 4.f, 5.f}));
    EXPECT_FALSE(stub.Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 9.f}, NavArea::AllAreas, hit));
    const int id = stub.AddObstacle({0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, 0.f);
    EXPECT_EQ(stub.Stats().obstacles, 1);
    stub.RemoveObstacle(id);
    EXPECT_EQ(stub.Stats().obstacles, 0);
    EXPECT_EQ(stub.Stats().paths, 1);
}

TEST_F(NavTest, AreasHaveNamesAndCostsUntilTheWorldResets) {
    EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), NavArea::Walkable);
    EXPECT_EQ(NavMesh::GetAreaFromName("Not Walkable"), NavArea::NotWalkable);
    EXPECT_EQ(NavMesh::GetAreaFromName("Jump"), NavArea::Jump);
    EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), -1);
    EXPECT_EQ(NavMesh::GetAreaFromName(""), -1);
    EXPECT_GT(NavMesh::GetAreaCost(NavArea::Water), NavMesh::GetAreaCost(NavArea::Walkable));
    NavMesh::SetAreaName(5, "Grass");
    NavMesh::SetAreaCost(5, 3.f);
    NavMesh::SetAreaCost(6, 0.f);  // below 1 would break the search: held at 1
    NavMesh::SetAreaCost(99, 3.f);  // out of range: ignored
    EXPECT_EQ(NavMesh::GetAreaFromName("Grass"), 5);
    EXPECT_FLOAT_EQ(NavMesh::GetAreaCost(5), 3.f);
    EXPECT_FLOAT_EQ(NavMesh::GetAreaCost(6), 1.f);
    NavMesh::Get();
    engine::World::Reset();
    EXPECT_EQ(NavMesh::GetAreaFromName("Grass"), -1);
    EXPECT_FLOAT_EQ(NavMesh::GetAreaCost(5), 1.f);
}

}  // namespace nav_test
