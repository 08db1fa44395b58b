/*
 * Generates cities from fixed seeds and checks the finished layouts for content, connected road
 * and sidewalk graphs, overlaps, deep water, slipways, walkability and sector numbers. City()
 * hands out cached const layouts, so tests can share a city without depending on the order they
 * run in; only the determinism test calls the generator directly, because it needs fresh results
 * to compare. The graph checks walk the links forwards and backwards from one point. The walking
 * checks first turn a layout into a WalkGrid and then compare component labels.
 */
#include "WalkGrid.h"
#include "content/city/CityGenerator.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace {

using namespace content::city;
using engine::Vec2;
using engine::Vec3;

// Generating is the expensive part; the tests share one city per seed.
const CityLayout& City(uint64_t seed = kDefaultCitySeed) {
    // Map nodes do not move when others are inserted, so a reference returned for one seed stays
    // valid after further seeds are generated. A vector in its place would break callers that hold
    // on to a city.
    static std::map<uint64_t, CityLayout> cache;
    auto it = cache.find(seed);
    if (it == cache.end()) it = cache.emplace(seed, GenerateCity(seed)).first;
    return it->second;
}

// Layout rules are checked over several different cities, so a rule that holds by luck in one can
// still fail in another. A seed added here costs one more generation and one more pass of every
// loop over this list.
constexpr uint64_t kSeeds[] = {kDefaultCitySeed, 1, 77, 123456789};

// Points reachable from `from` following directed links.
std::vector<bool> Reach(const RoadGraph& g, int from, bool reverse) {
    // With `reverse` set, a link i -> t is stored as t -> i, so the same walk finds the points
    // that can reach `from`. Targets are used as indices unchecked; the caller must have validated
    // them.
    std::vector<std::vector<int>> adj(g.points.size());
    for (size_t i = 0; i < g.points.size(); ++i)
        for (const RoadLink& l : g.points[i].links) {
            if (reverse) adj[static_cast<size_t>(l.target)].push_back(static_cast<int>(i));
            else adj[i].push_back(l.target);
        }
    std::vector<bool> seen(g.points.size(), false);
    std::deque<int> open{from};
    // Points are marked when queued, not when taken out, so each enters the queue at most once and
    // loops in the graph end.
    seen[static_cast<size_t>(from)] = true;
    while (!open.empty()) {
        const int i = open.front();
        open.pop_front();
        for (int j : adj[static_cast<size_t>(i)])
            if (!seen[static_cast<size_t>(j)]) seen[static_cast<size_t>(j)] = true, open.push_back(j);
    }
    return seen;
}

// Two walks are enough: if point 0 reaches every point and every point reaches 0, any two are
// joined by way of 0. For links 0 -> 1 -> 2 with no way back, the forward walk sees all three but
// the backward walk sees only 0, so 1 and 2 count as cut off.
void ExpectStronglyConnected(const RoadGraph& g, const char* what) {
    ASSERT_FALSE(g.points.empty()) << what;
    for (size_t i = 0; i < g.points.size(); ++i)
        for (const RoadLink& l : g.points[i].links) {
            // These range checks must come before Reach, which indexes by target. A failed ASSERT
            // leaves only this function; the calling test goes on.
            ASSERT_GE(l.target, 0) << what;
            ASSERT_LT(l.target, static_cast<int>(g.points.size())) << what;
            ASSERT_NE(l.target, static_cast<int>(i)) << what << ": a point links to itself";
        }
    const auto fwd = Reach(g, 0, false), back = Reach(g, 0, true);
    int cut = 0;
    for (size_t i = 0; i < g.points.size(); ++i) {
        const Vec3 p = g.points[i].point;
        // The increment runs for every cut-off point, while only the first three print a message,
        // so the total below stays exact without flooding the log.
        if (!(fwd[i] && back[i]) && cut++ < 3)
            ADD_FAILURE() << what << " point " << i << " at (" << p.x << ", " << p.z << ") is cut off from the network";
    }
    EXPECT_EQ(cut, 0) << what;
}

// Strips and junction areas count alike, so a point inside a crossing passes even where no road
// strip covers it.
bool OnCarriageway(const CityLayout& city, Vec2 p) {
    for (const RoadSegment& r : city.roads)
        if (r.strip.Contains(p)) return true;
    for (const Junction& j : city.junctions)
        if (j.area.Contains(p)) return true;
    return false;
}

TEST(CityGeneration, SameSeedGivesSameCityAndLeavesTheGameRandomAlone) {
    // Records the first value after seed 99, then seeds again and generates a city in between. The
    // next draw must still be that first value, which fails if generation drew from or reseeded
    // the shared stream.
    engine::Random::Seed(99);
    const float expected = engine::Random::Value();
    engine::Random::Seed(99);
    const CityLayout a = GenerateCity(5);
    EXPECT_EQ(engine::Random::Value(), expected) << "generation drew from the game's random stream";
    // The shared stream is put in a different state before the second run, so equal cities show
    // that the layout depends on its own seed alone.
    engine::Random::Seed(1234);
    const CityLayout b = GenerateCity(5);
    EXPECT_TRUE(a == b);
    const CityLayout c = GenerateCity(6);
    EXPECT_FALSE(a == c);
    // Buildings are compared separately, so a difference in some other field is not enough to
    // pass.
    EXPECT_NE(a.buildings, c.buildings);
}

TEST(CityGeneration, HasTheContentThePlayerAndTrafficNeed) {
    for (uint64_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        const CityLayout& city = City(seed);
        auto count = [&](RespawnKind k) {
            return std::count_if(city.respawns.begin(), city.respawns.end(),
                                 [&](const RespawnPlace& r) { return r.kind == k; });
        };
        EXPECT_EQ(count(RespawnKind::Hospital), 1);
        EXPECT_EQ(count(RespawnKind::PoliceStation), 1);
        EXPECT_GE(count(RespawnKind::Port), 1);
        // The start values make an empty building list fail both checks below: 1e9 is not at most
        // 12, and 0 is not at least 100.
        float lowest = 1e9f, highest = 0.f;
        for (const Building& b : city.buildings) {
            lowest = std::min(lowest, b.height);
            highest = std::max(highest, b.height);
        }
        EXPECT_LE(lowest, 12.f);
        EXPECT_GE(highest, 100.f);
        EXPECT_FALSE(city.bridges.empty());
        EXPECT_GE(city.parks.size(), 3u);
        EXPECT_FALSE(city.trees.empty());
        EXPECT_FALSE(city.parking.empty());
        EXPECT_GE(city.metroEntrances.size(), 2u);
        for (PropKind k : {PropKind::Lamp, PropKind::Bench, PropKind::Hydrant, PropKind::Bin})
            EXPECT_TRUE(std::any_of(city.props.begin(), city.props.end(), [&](const Prop& p) { return p.kind == k; }));
        EXPECT_TRUE(std::any_of(city.junctions.begin(), city.junctions.end(),
                                [](const Junction& j) { return j.trafficLights; }));
        const bool avenue = std::any_of(city.roads.begin(), city.roads.end(),
                                        [](const RoadSegment& r) { return r.kind == RoadKind::Avenue; });
        EXPECT_TRUE(avenue);
        // Bends: pieces of road that run neither along x nor along z.
        const bool bend = std::any_of(city.roads.begin(), city.roads.end(), [](const RoadSegment& r) {
            // The y of a Vec2 holds world z. Both components must be clearly non-zero, so a strip
            // heading (1, 0) or (0, 1) is not a bend.
            const Vec2 d = r.strip.Direction();
            return std::abs(d.x) > 0.1f && std::abs(d.y) > 0.1f;
        });
        EXPECT_TRUE(bend);
    }
}

TEST(CityRoads, EveryLaneConnectsToTheNetwork) {
    for (uint64_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        const CityLayout& city = City(seed);
        // The graphs are checked one at a time; no link between the road network and the sidewalks
        // is required.
        ExpectStronglyConnected(city.roadGraph, "road graph");
        ExpectStronglyConnected(city.sidewalkGraph, "sidewalk graph");
    }
}

// Samples both edges of each lane at the middle of every link in the default city. Testing the
// edges rather than the lane's centre catches a lane that is only partly on the road.
TEST(CityRoads, LanesStayOnTheCarriagewayAndLinksStayShort) {
    const CityLayout& city = City();
    const RoadGraph& g = city.roadGraph;
    for (size_t i = 0; i < g.points.size(); ++i) {
        const RoadPoint& a = g.points[i];
        ASSERT_GE(a.lineCount, 1);
        for (const RoadLink& l : a.links) {
            const RoadPoint& b = g.points[static_cast<size_t>(l.target)];
            const Vec2 pa{a.point.x, a.point.z}, pb{b.point.x, b.point.z};
            EXPECT_LE(glm::length(pb - pa), 50.f + 1e-3f);
            // Linked points must lie apart, since normalizing a zero-length difference gives no
            // usable direction.
            const Vec2 d = glm::normalize(pb - pa);
            // Turns the heading a quarter to the right in the x-z plane: driving towards +z, d =
            // (0, 1) gives (1, 0), which is +x.
            const Vec2 right{d.y, -d.x};
            // Each lane of the direction a->b, right of the middle line, in the middle of the link.
            for (int k = 1; k <= a.lineCount; ++k) {
                // Lane k is centred k - 0.5 lane widths beyond the spacer. Lane 1 therefore spans
                // 0 to 1 widths from it and lane 2 spans 1 to 2, so neighbouring lanes share an
                // edge.
                const float offset = l.spacerLineWidth + (static_cast<float>(k) - 0.5f) * kLaneWidth;
                for (float edge : {-kLaneWidth * 0.5f, kLaneWidth * 0.5f}) {
                    const Vec2 p = (pa + pb) * 0.5f + right * (offset + edge);
                    EXPECT_TRUE(OnCarriageway(city, p))
                        << "lane " << k << " of link (" << pa.x << ", " << pa.y << ") -> (" << pb.x << ", " << pb.y
                        << ") leaves the road at (" << p.x << ", " << p.y << ")";
                }
            }
        }
    }
}

TEST(CityBlocks, NoBuildingOverlapsARoadASidewalkOrTheWater) {
    for (uint64_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        const CityLayout& city = City(seed);
        for (const Building& b : city.buildings) {
            const Rect& f = b.footprint;
            // Validity is asserted first because an inverted rectangle could overlap nothing and
            // slip through every check below.
            ASSERT_TRUE(f.Valid());
            // The negative expansion shrinks the bounds, which keeps building centres off the very
            // edge of the city. Only the centre is tested, not the whole footprint.
            EXPECT_TRUE(city.bounds.Expanded(-1.f).Contains(f.Center()));
            for (const RoadSegment& r : city.roads)
                EXPECT_FALSE(r.strip.Overlaps(f)) << "building at " << f.minX << ", " << f.minZ << " on a road";
            for (const Junction& j : city.junctions) EXPECT_FALSE(j.area.Overlaps(f));
            // Other surfaces are skipped, so a building may stand on their slabs.
            for (const Slab& s : city.slabs)
                if (s.surface == Surface::Sidewalk || s.surface == Surface::BridgeDeck) {
                    EXPECT_FALSE(s.area.Overlaps(f)) << "building at " << f.minX << ", " << f.minZ << " on a sidewalk";
                }
            for (const WaterBody& w : city.water) EXPECT_FALSE(w.area.Overlaps(f));
            for (const MetroEntrance& m : city.metroEntrances) EXPECT_FALSE(m.footprint.Overlaps(f));
        }
    }
}

TEST(CityWater, TriggersCoverTheDeepWaterWithTheirOriginAtTheSurface) {
    for (uint64_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        const CityLayout& city = City(seed);
        ASSERT_FALSE(city.water.empty());
        for (const WaterBody& w : city.water) {
            ASSERT_GT(w.surface - w.bottom, 2.f) << "the water is not deep";
            // Samples points 2 units apart, starting 0.25 inside the minimum edges so that none
            // lies exactly on the boundary.
            for (float x = w.area.minX + 0.25f; x < w.area.maxX; x += 2.f)
                for (float z = w.area.minZ + 0.25f; z < w.area.maxZ; z += 2.f) {
                    const Vec2 p{x, z};
                    const bool covered = std::any_of(
                        city.waterTriggers.begin(), city.waterTriggers.end(), [&](const WaterTrigger& t) {
                            // One trigger has to meet all three conditions at once. The surface is
                            // compared exactly, so trigger and water body must carry the same
                            // float, not merely close ones.
                            return t.area.Contains(p) && t.bottom <= w.bottom && t.surface == w.surface;
                        });
                    ASSERT_TRUE(covered) << "deep water at (" << x << ", " << z << ") has no trigger";
                }
        }
    }
}

// Both banks of the river have slipways a swimmer can walk out on: from deeper than a
// swimmer's feet (1.6 under the surface) up to the sidewalk at the water's edge, clear of the
// bridges and their piers.
TEST(CityWater, BothBanksHaveSlipwaysFromBelowASwimmersFeetToTheSidewalk) {
    for (uint64_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        const CityLayout& city = City(seed);
        // The first water body is taken to be the river, so the order of the list matters here.
        const WaterBody& w = city.water.front();
        int south = 0, north = 0;
        for (const Ramp& r : city.ramps) {
            // Half a unit of margin below the swimmer's feet: with the surface at 0, the foot of
            // the ramp must lie lower than -2.1.
            EXPECT_LT(r.low, w.surface - 1.6f - 0.5f);
            EXPECT_FLOAT_EQ(r.high, kKerbHeight);
            EXPECT_TRUE(w.area.Contains(r.area.a)) << "the foot lies in the river";
            // End a of the ramp is its foot and end b its top. The y of b is world z, so it is
            // matched against the river's minimum-z edge for the south bank and its maximum-z edge
            // for the north.
            const bool atSouth = std::fabs(r.area.b.y - w.area.minZ) < 1e-3f;
            const bool atNorth = std::fabs(r.area.b.y - w.area.maxZ) < 1e-3f;
            EXPECT_TRUE(atSouth || atNorth) << "the top meets a bank's edge";
            south += atSouth;
            north += atNorth;
            // The run must be more than twice the rise, a slope gentler than about 27 degrees: a
            // ramp rising 3 units needs more than 6 of length.
            EXPECT_GT(r.area.Length() / (r.high - r.low), 2.f) << "walkable, not a wall";
            for (const Bridge& b : city.bridges) EXPECT_FALSE(r.area.Widened(2.f).Overlaps(b.deck.Bounds()));
        }
        EXPECT_GE(south, 3);
        EXPECT_GE(north, 3);
    }
}

// On foot at street level every street and sidewalk cell reaches every other without a step
// above 0.5 units and without swimming; the respawn places are on that network.
TEST(CityWalking, StreetsAndSidewalksFormOneWalkableArea) {
    for (uint64_t seed : {kDefaultCitySeed, uint64_t{77}}) {
        SCOPED_TRACE(seed);
        const CityLayout& city = City(seed);
        const city_test::WalkGrid grid(city);
        const std::vector<int> label = grid.Components(0.5f);
        // The first standable street or sidewalk cell in scan order sets the component that all
        // later ones must share. If that cell sits on an isolated patch, the rest of the city is
        // what gets reported.
        int main = -1;
        size_t streetCells = 0, sidewalkCells = 0, stray = 0;
        for (int cz = 0; cz < grid.Size(); ++cz)
            for (int cx = 0; cx < grid.Size(); ++cx) {
                const city_test::WalkCell& c = grid.At(cx, cz);
                if (!c.street && !c.sidewalk) continue;
                streetCells += c.street;
                // A cell marked as both counts as street only, so the two totals never include the
                // same cell twice.
                sidewalkCells += c.sidewalk && !c.street;
                const int l = label[static_cast<size_t>(cz * grid.Size() + cx)];
                if (l < 0) {
                    // A lamp-sized obstacle is fine; a wall across the street is not.
                    ++stray;
                    continue;
                }
                if (main < 0) main = l;
                // The count goes up for every cell in another component, but messages stop once
                // five strays of either kind have been counted. Subtracting 500 turns an index
                // into world units for a grid starting at -500.
                if (l != main && stray++ < 5)
                    ADD_FAILURE() << "cell (" << cx - 500 << ", " << cz - 500 << ") is cut off from the streets";
            }
        // These minimums keep the test from passing on a grid with hardly any cells to compare.
        EXPECT_GT(streetCells, 50000u);
        EXPECT_GT(sidewalkCells, 50000u);
        EXPECT_EQ(stray, 0u);
        for (const RespawnPlace& r : city.respawns) {
            int cx = 0, cz = 0;
            // CellOf clamps, so a respawn place outside the city would be looked up in the nearest
            // edge cell.
            grid.CellOf({r.position.x, r.position.z}, cx, cz);
            EXPECT_EQ(label[static_cast<size_t>(cz * grid.Size() + cx)], main)
                << "respawn place at (" << r.position.x << ", " << r.position.z << ") is off the street network";
            EXPECT_NEAR(r.position.y, grid.At(cx, cz).height, 1e-4f);
        }
    }
}

TEST(CityWalking, WaterAndTheBorderStopAWalker) {
    const CityLayout& city = City();
    const city_test::WalkGrid grid(city);
    // The river cuts the city in two except over the bridges.
    const WaterBody& w = city.water.front();
    int cx = 0, cz = 0;
    grid.CellOf(w.area.Center(), cx, cz);
    const Vec2 mid = w.area.Center();
    const bool onBridge = std::any_of(city.bridges.begin(), city.bridges.end(),
                                      [&](const Bridge& b) { return b.deck.Contains(mid); });
    // Under a bridge the deck can lift the cell's height above the surface, and the grid then does
    // not mark it as water, so the check applies only to an open centre.
    if (!onBridge) {
        EXPECT_TRUE(grid.At(cx, cz).water);
    }
    // The border is closed all round by walls higher than any building.
    for (const Wall& wall : city.walls) {
        if (wall.kind == WallKind::Border) {
            EXPECT_GT(wall.top, 200.f);
        }
    }
    // The probes lie half a unit outside the bounds, one per side and one at a corner. The corner
    // one fails if the side walls end flush with the bounds and leave a gap between them.
    for (const Vec2 probe : {Vec2{city.bounds.minX - 0.5f, 0.f}, Vec2{city.bounds.maxX + 0.5f, 0.f},
                             Vec2{0.f, city.bounds.minZ - 0.5f}, Vec2{0.f, city.bounds.maxZ + 0.5f},
                             Vec2{city.bounds.minX - 0.5f, city.bounds.maxZ + 0.5f}})
        EXPECT_TRUE(std::any_of(city.walls.begin(), city.walls.end(),
                                [&](const Wall& wl) { return wl.kind == WallKind::Border && wl.area.Contains(probe); }))
            << "no border wall at (" << probe.x << ", " << probe.y << ")";
}

TEST(CitySectors, SectorOfFollowsTheGrid) {
    struct Case {
        Vec2 p;
        int sector;
    };
    // The expected numbers follow row * 10 + column with sectors of 100 units counted from -500:
    // (0, 0) is column 5, row 5, hence 55. The upper edge is exclusive. The -500.5 case catches
    // truncation towards zero, which would turn -0.005 into column 0, and NaN must give -1 too.
    const Case cases[] = {{{-500.f, -500.f}, 0},   {{499.f, 499.f}, 99},  {{500.f, 0.f}, -1},
                          {{0.f, 500.f}, -1},      {{-500.5f, 0.f}, -1},  {{-401.f, -499.f}, 0},
                          {{-399.f, -499.f}, 1},   {{-499.f, -399.f}, 10}, {{0.f, 0.f}, 55},
                          {{std::nanf(""), 0.f}, -1}};
    for (const Case& c : cases) EXPECT_EQ(SectorOf(c.p), c.sector) << c.p.x << ", " << c.p.y;
    for (const Prop& p : City().props) ASSERT_GE(p.sector, 0);
}

}  // namespace
