// Lanes of the road and sidewalk graphs and the choice of the next segment.
#include "vehicles/TrafficManager.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Game::Traffic;
using engine::Vec3;

namespace {

// Checks where lanes start and end and which segment traffic takes next, on small road graphs
// built by hand. Graph keeps its points in a RoadMap and joins them with raw pointers, so it must
// outlive the pointers a test holds. The geometry tests hand two points and a lane number to the
// fixture's TrafficManager and read back a start and an end, expecting figures that follow from
// lane width, spacer, links and slope. The route test uses only static functions of
// TrafficManager, so it needs no world.
struct Graph {
    RoadMap map;
    RoadPoint* At(float x, float y, float z, int lines = 2) {
        RoadPoint* p = map.Add();
        p->Point = {x, y, z};
        p->LineCount = lines;
        return p;
    }
    // One-way: only a receives the link, so a street open in both directions needs the second call
    // that Both makes.
    static void Link(RoadPoint* a, RoadPoint* b, float spacer = 0.5f) { a->RoadLinks.push_back({b, spacer}); }
    static void Both(RoadPoint* a, RoadPoint* b, float spacer = 0.5f) {
        Link(a, b, spacer);
        Link(b, a, spacer);
    }
};

class Lanes : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        manager = engine::GameObject::Create("TrafficManager")->AddComponent<TrafficManager>();
    }
    void TearDown() override { engine::World::Reset(); }
    TrafficManager* manager = nullptr;
};

}  // namespace

// Lane 1 runs half a 3-wide lane beyond the spacer, 0.5 + 1.5 = 2, and lane 2 a full lane further
// out, 0.5 + 4.5 = 5. The third row averages spacers 1 and 0 to the same 0.5.
TEST_F(Lanes, StraightStreetLanesAndSpacers) {
    // A (0,0,0) -> B (0,0,100): travel along +z, the right-hand side is +x.
    struct Case {
        const char* what;
        float spacerAB, spacerBA;
        bool linkBA;
        int line;
        float expectedX;
    } cases[] = {
        {"lane 1 of a two-way street", 0.5f, 0.5f, true, 1, 2.f},
        {"lane 2", 0.5f, 0.5f, true, 2, 5.f},
        {"mean of two spacers", 1.f, 0.f, true, 1, 2.f},
    };
    for (const Case& c : cases) {
        Graph g;
        RoadPoint* a = g.At(0, 0, 0);
        RoadPoint* b = g.At(0, 0, 100);
        Graph::Link(a, b, c.spacerAB);
        if (c.linkBA) Graph::Link(b, a, c.spacerBA);
        Vec3 s, e;
        manager->CalcTargetPoint(a, b, c.line, s, e);
        EXPECT_NEAR(s.x, c.expectedX, 1e-5f) << c.what;
        EXPECT_NEAR(e.x, c.expectedX, 1e-5f) << c.what;
        EXPECT_NEAR(s.y, 0.5f, 1e-6f) << c.what;
        EXPECT_NEAR(s.z, 0.f, 1e-5f) << c.what;
        EXPECT_NEAR(e.z, 100.f, 1e-5f) << c.what;
    }
    // A spacer on one link only serves both directions.
    Graph g;
    RoadPoint* a = g.At(0, 0, 0);
    RoadPoint* b = g.At(0, 0, 100);
    Graph::Link(a, b, 0.5f);
    Graph::Link(b, a, 0.f);
    // With b's links gone, the spacer for b to a has to come from a's link: 0.5 + 1.5 = 2.
    // Averaging in a zero for the absent link would give 1.75.
    b->RoadLinks.clear();
    Vec3 s, e;
    manager->CalcTargetPoint(b, a, 1, s, e);
    EXPECT_NEAR(s.x, -2.f, 1e-5f);  // travelling -z, the right-hand side is -x
    // Sidewalk lanes: 0.3 wide, no lift.
    manager->CalcTargetSidewalkPoint(a, b, 2, s, e);
    // The middle of the second lane lies 1.5 x 0.3 = 0.45 past the 0.5 spacer.
    EXPECT_NEAR(s.x, 0.5f + 0.45f, 1e-5f);
    EXPECT_EQ(s.y, 0.f);
}

TEST_F(Lanes, CrossingsPullLaneEndsBackAndBendsWidenThem) {
    Graph g;
    RoadPoint* c = g.At(0, 0, 0);
    RoadPoint* arms[4] = {g.At(0, 0, -100), g.At(100, 0, 0), g.At(0, 0, 100), g.At(-100, 0, 0)};
    // Four links at c are what make it a crossing; the through points further down have two.
    for (RoadPoint* a : arms) Graph::Both(c, a);
    Vec3 s, e;
    manager->CalcTargetPoint(arms[0], c, 1, s, e);
    EXPECT_NEAR(e.z, -6.f, 1e-5f);  // 2 lanes x (3 + 0) before the crossing
    // The offset is added to the lane width before the lane count multiplies it, so the start
    // moves out to 2 x (3 + 1) = 8.
    manager->OffsetFromCrossRoadPoint = 1.f;
    manager->CalcTargetPoint(c, arms[2], 1, s, e);
    EXPECT_NEAR(s.z, 8.f, 1e-5f);

    // Through points: 90 degrees gives sqrt 2, 60 degrees still 1, a U-turn a zero normal.
    struct Case {
        // The turn away from straight on. The radii here and the U-turn's 2 all fit max(1, 2
        // sin(turn / 2)): 90 gives 1.414, 60 gives 1, and 0 is raised to 1.
        float degrees;
        float radius;
    } bends[] = {{90.f, std::sqrt(2.f)}, {60.f, 1.f}, {0.f, 1.f}};
    for (const Case& k : bends) {
        Graph h;
        RoadPoint* a = h.At(0, 0, -50);
        RoadPoint* p = h.At(0, 0, 0);
        const float r = glm::radians(k.degrees);
        RoadPoint* b = h.At(50 * std::sin(r), 0, 50 * std::cos(r));
        Graph::Both(a, p);
        Graph::Both(p, b);
        float radius = 0.f;
        TrafficManager::LineNormal(p, a, radius);
        EXPECT_NEAR(radius, k.radius, 1e-5f) << k.degrees;
    }
    Graph u;
    RoadPoint* a = u.At(0, 0, -50);
    RoadPoint* p = u.At(0, 0, 0);
    // b lies on the same spot as a, so the way in and the way out cancel and leave no sideways
    // direction. The lane end worked out from that must still be a finite number.
    RoadPoint* b = u.At(0, 0, -50);
    Graph::Both(a, p);
    Graph::Both(p, b);
    float radius = 0.f;
    const Vec3 n = TrafficManager::LineNormal(p, a, radius);
    EXPECT_EQ(n, Vec3(0.f));
    EXPECT_NEAR(radius, 2.f, 1e-5f);
    manager->CalcTargetPoint(a, p, 1, s, e);
    EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.z));
}

TEST_F(Lanes, SlopesNarrowTheLanes) {
    Graph g;
    RoadPoint* a = g.At(0, 0, 0);
    RoadPoint* b = g.At(0, 100, 100);  // 45 degrees up
    Graph::Both(a, b);
    Vec3 s, e;
    manager->CalcTargetPoint(a, b, 2, s, e);
    // The flat offset of 5 shrinks by the cosine of the slope, 0.7071, to about 3.536.
    EXPECT_NEAR(s.x, 5.f * std::sqrt(0.5f), 1e-4f);
}

TEST(RouteChoice, NextSegmentAndLane) {
    engine::Random::Seed(3);
    Graph g;
    // A dead end: the only link leads back.
    RoadPoint* a = g.At(0, 0, 0);
    RoadPoint* b = g.At(0, 0, 50);
    Graph::Both(a, b);
    const RoadPoint* from = a;
    const RoadPoint* to = b;
    int line = 2;
    // All three arguments are updated in place: from takes the old to, and to becomes the next
    // point.
    ASSERT_TRUE(TrafficManager::GetNextRoute(from, to, line));
    EXPECT_EQ(from, b);
    EXPECT_EQ(to, a);

    // A through point never leads back while it has another way.
    RoadPoint* c = g.At(0, 0, 100, 1);
    Graph::Both(b, c);
    // The next point is drawn at random, so one round could miss a wrong turn back to a; twenty
    // rounds make it likely to show. The arguments are set again each time because the call
    // overwrites them.
    for (int i = 0; i < 20; ++i) {
        from = a;
        to = b;
        line = 2;
        ASSERT_TRUE(TrafficManager::GetNextRoute(from, to, line));
        EXPECT_EQ(to, c);
        EXPECT_EQ(line, 1);  // capped into fewer lanes
    }
    RoadPoint* d = g.At(0, 0, 150, 2);
    c->LineCount = 2;
    Graph::Both(c, d);
    from = b;
    to = c;
    line = 2;
    ASSERT_TRUE(TrafficManager::GetNextRoute(from, to, line));
    EXPECT_EQ(to, d);
    EXPECT_EQ(line, 2);  // kept into as many lanes

    // No links: nothing changes.
    RoadPoint* lone = g.At(500, 0, 500);
    from = a;
    to = lone;
    EXPECT_FALSE(TrafficManager::GetNextRoute(from, to, line));
    EXPECT_EQ(to, lone);
    EXPECT_EQ(TrafficManager::BestDestinationPoint(lone), nullptr);
    EXPECT_EQ(TrafficManager::BestDestinationPoint(a), b);
}
