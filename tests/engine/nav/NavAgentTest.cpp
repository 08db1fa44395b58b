// Agents on the yard's mesh: walking themselves to a far destination, planning and steering for a
// body that moves itself, re-planning round a new obstacle, and carving obstacle components.
#include "NavFixture.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/StraightNavMesh.h"

#include <algorithm>

namespace nav_test {

namespace NavArea = engine::NavArea;
using engine::NavMesh;
using engine::NavMeshAgent;
using engine::Vec3;

namespace {

NavMeshAgent* Agent(const Vec3& at, bool movesItself) {
    auto* go = engine::GameObject::Create("Walker");
    go->transform().SetPosition(at);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->updatePosition = movesItself;
    return agent;
}

}  // namespace

TEST_F(NavTest, AgentWalksFiftyMetresRoundTheWallAndStopsWithinItsStoppingDistance) {
    NavMesh::Get().AddStaticGeometry(*Yard(true));
    Bake();
    NavMeshAgent* agent = Agent({-5.f, 0.f, -25.f}, true);
    agent->speed = 5.f;
    agent->stoppingDistance = 0.5f;
    const Vec3 goal{5.f, 0.f, 20.f};  // 46 m as the crow flies, more round the wall
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_GT(agent->RemainingDistance(), 50.f);
    for (int i = 0; i < 1000 && agent->RemainingDistance() > agent->stoppingDistance; ++i) Frames(1);
    Frames(50);  // braking done
    const Vec3 end = agent->transform().Position();
    EXPECT_LE(glm::distance(Vec3(end.x, 0.f, end.z), goal), agent->stoppingDistance + 0.1f);
    EXPECT_LT(glm::length(agent->Velocity()), 0.1f);
    EXPECT_EQ(agent->DesiredVelocity(), Vec3{0.f});
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(engine::NavSystem::Get().AgentCount(), 1);
}

TEST_F(NavTest, AgentOfABodyThatMovesItselfOnlyPlansAndSteers) {
    NavMesh::Get().AddStaticGeometry(*Yard(true));
    Bake();
    // Enabling the agent leaves the body where it is, even off the mesh's surface height.
    auto* go = engine::GameObject::Create("Body");
    go->transform().SetPosition({0.f, 0.9f, -10.f});
    go->SetActive(false);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->updatePosition = false;
    go->SetActive(true);
    EXPECT_EQ(go->transform().Position(), (Vec3{0.f, 0.9f, -10.f}));

    ASSERT_TRUE(agent->SetDestination({0.f, 0.f, 10.f}));
    const Vec3 corner = agent->SteeringTarget();
    EXPECT_GT(std::abs(corner.x), 19.f);  // an end of the wall first
    EXPECT_NEAR(corner.z, -2.f, 1.5f);
    const Vec3 v = agent->DesiredVelocity();
    EXPECT_NEAR(glm::length(v), agent->speed, 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(corner - go->transform().Position())), 0.99f);
    Frames(5);
    EXPECT_EQ(go->transform().Position(), (Vec3{0.f, 0.9f, -10.f}));

    // The body walks itself past the corner: the next one becomes the steering target.
    go->transform().SetPosition({corner.x, 0.9f, corner.z + 0.5f});
    Frames(1);
    EXPECT_GT(agent->SteeringTarget().z, corner.z + 1.f);

    // Stopped: keeps the path, steers nowhere; resumed: steers again.
    agent->Stop();
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->DesiredVelocity(), Vec3{0.f});
    agent->SetIsStopped(false);
    EXPECT_GT(glm::length(agent->DesiredVelocity()), 0.f);
    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->SteeringTarget(), agent->NextPosition());
}

TEST_F(NavTest, AgentPlansAgainRoundAnObstacleCarvedOnItsWay) {
    NavMesh::Get().AddStaticGeometry(*Yard(false));
    Bake();
    NavMeshAgent* agent = Agent({1.f, 0.f, -20.f}, false);
    ASSERT_TRUE(agent->SetDestination({1.f, 0.f, 20.f}));
    EXPECT_NEAR(agent->Path().Length(), 40.f, 0.01f);

    // A parked van across the way, as a carving obstacle component.
    auto* van = engine::GameObject::Create("Van");
    van->transform().SetPosition({0.f, 0.f, 0.f});
    auto* obstacle = van->AddComponent<engine::NavMeshObstacle>(Vec3{12.f, 2.f, 2.f}, Vec3{0.f, 1.f, 0.f});
    Frames(20);
    EXPECT_TRUE(obstacle->Carved());
    EXPECT_GT(agent->Path().Length(), 41.f);
    EXPECT_GT(std::abs(agent->SteeringTarget().x), 6.f);

    // Driving off takes the carve with it; the agent goes straight again.
    van->SetActive(false);
    EXPECT_FALSE(obstacle->Carved());
    Frames(20);
    EXPECT_NEAR(agent->Path().Length(), 40.f, 0.01f);
    EXPECT_EQ(NavMesh::Get().Stats().obstacles, 0);
}

TEST_F(NavTest, ObstacleThatCarvesOnlyWhenStationaryWaitsUntilItStands) {
    NavMesh::Get().AddStaticGeometry(*Yard(false));
    Bake();
    auto* car = engine::GameObject::Create("Car");
    car->SetActive(false);
    auto* obstacle = car->AddComponent<engine::NavMeshObstacle>(Vec3{2.f, 1.5f, 4.f}, Vec3{0.f, 0.75f, 0.f});
    obstacle->carveOnlyStationary = true;
    car->SetActive(true);
    EXPECT_FALSE(obstacle->Carved());
    for (int i = 0; i < 10; ++i) {
        car->transform().SetPosition({0.f, 0.f, static_cast<float>(i)});
        Frames(1);
        EXPECT_FALSE(obstacle->Carved());
    }
    Frames(30);
    EXPECT_TRUE(obstacle->Carved());
}

TEST_F(NavTest, WideAgentsTurnRoundWallsFurtherOutWhereTheMeshLeavesRoom) {
    NavMesh::Get().AddStaticGeometry(*Yard(true));
    Bake();
    // The nearest point of the wall (x -20..20, z -2..2) to the inner corners of a path.
    auto clearance = [](const engine::NavPath& p) {
        float best = 1e9f;
        for (size_t i = 1; i + 1 < p.corners.size(); ++i) {
            const Vec3 c = p.corners[i];
            const Vec3 q{std::clamp(c.x, -20.f, 20.f), 0.f, std::clamp(c.z, -2.f, 2.f)};
            best = std::min(best, glm::length(Vec3(c.x, 0.f, c.z) - q));
        }
        return best;
    };
    NavMeshAgent* walker = Agent({0.f, 0.f, -10.f}, false);
    NavMeshAgent* car = Agent({0.f, 0.f, -10.f}, false);
    car->radius = 1.2f;
    ASSERT_TRUE(walker->SetDestination({0.f, 0.f, 10.f}));
    ASSERT_TRUE(car->SetDestination({0.f, 0.f, 10.f}));
    ASSERT_GE(car->Path().corners.size(), 3u);
    EXPECT_GT(clearance(car->Path()), clearance(walker->Path()) + 0.6f);
    for (size_t i = 1; i < car->Path().corners.size(); ++i) {
        engine::NavHit hit;
        EXPECT_FALSE(NavMesh::Get().Raycast(car->Path().corners[i - 1], car->Path().corners[i], NavArea::AllAreas, hit));
    }
}

TEST_F(NavTest, SamplingAlongThePathReportsTheAreaAheadAndWhereAMaskCutsItShort) {
    NavMesh::InstallStub();
    NavMeshAgent* agent = Agent({0.f, 0.f, 0.f}, false);
    ASSERT_TRUE(agent->SetDestination({0.f, 0.f, 80.f}));
    engine::NavHit hit;
    EXPECT_FALSE(agent->SamplePathPosition(NavArea::AllAreas, 50.f, hit));
    EXPECT_NEAR(hit.position.z, 50.f, 1e-3f);
    EXPECT_EQ(hit.area, NavArea::Walkable);
    // Shorter than the look-ahead: the end of the path, not a cut.
    EXPECT_FALSE(agent->SamplePathPosition(NavArea::AllAreas, 100.f, hit));
    EXPECT_NEAR(hit.position.z, 80.f, 1e-3f);
    EXPECT_TRUE(agent->SamplePathPosition(1u << NavArea::Water, 50.f, hit));
    EXPECT_NEAR(hit.position.z, 0.f, 1e-3f);
}

TEST_F(NavTest, WarpMovesOntoTheMeshOrRefusesOffIt) {
    NavMesh::Get().AddStaticGeometry(*Yard(false));
    Bake();
    NavMeshAgent* agent = Agent({0.f, 0.f, 0.f}, true);
    EXPECT_TRUE(agent->Warp({10.f, 0.5f, 10.f}));
    EXPECT_NEAR(agent->transform().Position().x, 10.f, 0.01f);
    EXPECT_NEAR(agent->transform().Position().y, 0.f, 0.3f);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->Warp({300.f, 0.f, 0.f}));
    EXPECT_NEAR(agent->transform().Position().x, 10.f, 0.01f);
    // No path off the mesh: the agent stands, nothing breaks.
    EXPECT_FALSE(agent->SetDestination({300.f, 0.f, 0.f}));
    EXPECT_FALSE(agent->HasPath());
    Frames(10);
    EXPECT_NEAR(agent->transform().Position().x, 10.f, 0.01f);
}

TEST_F(NavTest, ADestinationOffTheMeshIsApproachedAtItsNearestPointAndAskedForAgainOnlyWhenItMovesOrLater) {
    NavMesh& mesh = NavMesh::Get();
    mesh.AddStaticGeometry(*Yard(false));
    Bake();
    auto paths = [&] { return mesh.Stats().paths; };
    NavMeshAgent* agent = Agent({0.f, 0.f, 0.f}, false);
    agent->offMeshReach = 12.f;

    // 6 m past the yard's edge (x = 50): a partial path to the edge.
    const Vec3 road{56.f, 0.f, 10.f};
    int64_t before = paths();
    ASSERT_TRUE(agent->SetDestination(road));
    EXPECT_EQ(paths() - before, 2);  // the ask, then the plan to the nearest point
    EXPECT_EQ(agent->PathStatus(), engine::NavPathStatus::Partial);
    EXPECT_NEAR(agent->Path().corners.back().x, 50.f, 0.8f);
    EXPECT_NEAR(agent->Path().corners.back().z, 10.f, 0.5f);
    EXPECT_EQ(agent->Destination(), road);

    // The same target again (twice a second, by a fighter), and the agent's own re-plans: the
    // mesh is not asked for the off-mesh point again, only for the way to the edge.
    before = paths();
    ASSERT_TRUE(agent->SetDestination(road + Vec3{0.2f, 0.f, 0.f}));
    EXPECT_EQ(paths() - before, 1);
    Frames(50);  // one second: a re-plan by interval
    EXPECT_TRUE(agent->HasPath());
    EXPECT_LE(paths() - before, 3);

    // Moved: asked for again.
    agent->repathInterval = 100.f;  // only the calls below plan from here on
    before = paths();
    ASSERT_TRUE(agent->SetDestination(road + Vec3{0.f, 0.f, 5.f}));
    EXPECT_EQ(paths() - before, 2);
    EXPECT_NEAR(agent->Path().corners.back().z, 15.f, 0.5f);
    // After the pause, asked for again too (the mesh may have come to it).
    Frames(110);
    before = paths();
    ASSERT_TRUE(agent->SetDestination(road + Vec3{0.f, 0.f, 5.f}));
    EXPECT_EQ(paths() - before, 2);

    // Beyond the reach: no path, and none asked for while it stays there.
    const Vec3 far{300.f, 0.f, 0.f};
    EXPECT_FALSE(agent->SetDestination(far));
    EXPECT_FALSE(agent->HasPath());
    before = paths();
    EXPECT_FALSE(agent->SetDestination(far));
    EXPECT_EQ(paths(), before);

    // Without a reach an off-mesh destination plans nothing, as before.
    NavMeshAgent* plain = Agent({0.f, 0.f, 0.f}, false);
    EXPECT_FALSE(plain->SetDestination(road));
    EXPECT_FALSE(plain->HasPath());
}

// A walker on the road beside the yard (its edge at x = 50): with a reach it starts from the edge
// point nearest it, walks onto the mesh and on to the destination; without one (a car's agent)
// it has no path, as before. Neither is a warning: standing on a road is normal.
TEST_F(NavTest, AnAgentOffTheMeshStartsFromTheMeshPointNearestItWithinItsReach) {
    NavMesh::Get().AddStaticGeometry(*Yard(true));
    Bake();
    engine::LogCapture log;
    const Vec3 road{56.f, 0.f, -10.f}, goal{-10.f, 0.f, 10.f};  // round the wall's end
    const struct {
        float reach;
        bool path;
    } cases[] = {{0.f, false}, {4.f, false}, {12.f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reach);
        NavMeshAgent* agent = Agent(road, false);
        agent->offMeshReach = c.reach;
        EXPECT_EQ(agent->SetDestination(goal), c.path);
        EXPECT_EQ(agent->HasPath(), c.path);
        if (!c.path) continue;
        EXPECT_EQ(agent->PathStatus(), engine::NavPathStatus::Complete);
        // Onto the mesh first: the edge point straight across, not the wall's corner beyond it.
        const Vec3 first = agent->Path().corners.front();
        EXPECT_NEAR(first.x, 50.f, 0.8f);
        EXPECT_NEAR(first.z, -10.f, 0.5f);
        EXPECT_EQ(agent->SteeringTarget(), first);
    }
    // A walker that moves itself gets there.
    NavMeshAgent* walker = Agent(road, true);
    walker->offMeshReach = 12.f;
    walker->speed = 5.f;
    ASSERT_TRUE(walker->SetDestination(goal));
    for (int i = 0; i < 1500 && walker->RemainingDistance() > 0.1f; ++i) Frames(1);
    const Vec3 end = walker->transform().Position();
    EXPECT_LT(glm::distance(Vec3(end.x, 0.f, end.z), goal), 0.3f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(NavTest, DisabledAgentsLeaveTheSystemAndStopMoving) {
    NavMesh::InstallStub();
    NavMeshAgent* agent = Agent({0.f, 0.f, 0.f}, true);
    ASSERT_TRUE(agent->SetDestination({0.f, 0.f, 30.f}));
    Frames(10);
    const float z = agent->transform().Position().z;
    EXPECT_GT(z, 0.f);
    agent->SetEnabled(false);
    EXPECT_EQ(engine::NavSystem::Get().AgentCount(), 0);
    Frames(10);
    EXPECT_FLOAT_EQ(agent->transform().Position().z, z);
    agent->SetEnabled(true);
    Frames(10);
    EXPECT_GT(agent->transform().Position().z, z);
}

}  // namespace nav_test
