// The road tools: links made two-way, long links split, and the shipped city maps kept in step
// with the generated city they are written from.
#include "vehicles/RoadMapPreprocessor.h"

#include "content/city/CityGenerator.h"
#include "content/traffic/CityRoadMaps.h"
#include "engine/core/Files.h"
#include "vehicles/RoadMapText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Game::Traffic;

// Checks the tools that prepare a road map: CureNodes repairs links, SplitLongLinks cuts long ones
// into equal pieces, and the shipped maps must match what the generator and tools produce now. The
// first two tests work on two-point maps whose links are set by hand. The last one generates the
// city, compares its text with the stored resource and then reads that resource to check every
// point and link.
TEST(RoadTools, CureMakesLinksTwoWayAndDropsSelfLinks) {
    RoadMap m;
    RoadPoint* a = m.Add();
    RoadPoint* b = m.Add();
    b->Point.z = 10.f;
    a->RoadLinks = {{a, 0.2f}, {b, 0.7f}, {nullptr, 0.f}};
    // The result matches the single way back that was added; the two dropped links, to itself and
    // to null, are not counted.
    EXPECT_EQ(RoadMapPreprocessor::CureNodes(m), 1);
    ASSERT_EQ(a->RoadLinks.size(), 1u);
    EXPECT_EQ(a->RoadLinks[0].Link, b);
    ASSERT_EQ(b->RoadLinks.size(), 1u);
    EXPECT_EQ(b->RoadLinks[0].Link, a);
    EXPECT_EQ(b->RoadLinks[0].SpacerLineWidth, 0.7f);
    EXPECT_EQ(RoadMapPreprocessor::CureNodes(m), 0);  // a second run changes nothing
}

TEST(RoadTools, LongLinksAreSplitEvenlyWithTheAveragedSpacer) {
    const struct {
        float length;
        int added;
        float step;
    } cases[] = {{50.f, 0, 50.f}, {100.5f, 2, 33.5f}, {120.f, 2, 40.f}, {151.f, 3, 37.75f}};
    // The link is cut into the fewest equal pieces of at most 50: 100.5 needs three of 33.5, hence
    // two new points, while exactly 50 stays whole.
    for (const auto& c : cases) {
        RoadMap m;
        RoadPoint* a = m.Add();
        RoadPoint* b = m.Add();
        b->Point.z = c.length;
        a->LineCount = 2;
        a->RoadLinks = {{b, 1.f}};
        b->RoadLinks = {{a, 0.f}};
        ASSERT_EQ(RoadMapPreprocessor::SplitLongLinks(m), c.added) << c.length;
        // Walk a -> b along the chain.
        const RoadPoint* prev = a;
        const RoadPoint* cur = a->RoadLinks[0].Link;
        int hops = 1;
        // Each new point holds its way back at index 0 and its way on at index 1, so following
        // index 1 leads to b.
        while (cur != b) {
            EXPECT_NEAR(cur->Point.z - prev->Point.z, c.step, 1e-3f) << c.length;
            EXPECT_EQ(cur->LineCount, 2);
            ASSERT_EQ(cur->RoadLinks.size(), 2u);
            EXPECT_EQ(cur->RoadLinks[0].Link, prev);  // the way back first
            EXPECT_EQ(cur->RoadLinks[1].SpacerLineWidth, 0.5f);
            prev = cur;
            cur = cur->RoadLinks[1].Link;
            ++hops;
        }
        EXPECT_EQ(hops, c.added + 1) << c.length;
        EXPECT_EQ(b->RoadLinks[0].Link, prev);  // b's link back now leads to the last new point
        // Spacers 1 and 0 are averaged to 0.5 only when a link is split; the link of length 50
        // keeps its own.
        if (c.added) {
            EXPECT_EQ(a->RoadLinks[0].SpacerLineWidth, 0.5f);
        }
    }
}

TEST(RoadTools, ShippedCityMapsAreTheToolsOutputAndReadable) {
    const auto city = content::city::GenerateCity(content::city::kDefaultCitySeed);
    const struct {
        const char* resource;
        const content::city::RoadGraph* graph;
    } maps[] = {{content::traffic::kVehicleRoadMapResource, &city.roadGraph},
                {content::traffic::kPedestrianRoadMapResource, &city.sidewalkGraph}};
    for (const auto& m : maps) {
        auto shipped = engine::Files::TextResource(m.resource);
        ASSERT_TRUE(shipped) << m.resource;
        // Regenerate with: roadtool city
        EXPECT_EQ(*shipped, content::traffic::CityRoadMapText(*m.graph)) << m.resource << " is out of date";
        auto map = RoadMapText::Read(*shipped);
        ASSERT_TRUE(map);
        EXPECT_GT(map->points.size(), 100u);
        for (const RoadPoint* p : map->points) {
            // The reader accepts points without links or with zero lanes, so this is checked here.
            // GetNextRoute finds no way on from a point without links.
            EXPECT_FALSE(p->RoadLinks.empty());
            EXPECT_GE(p->LineCount, 1);
            // The extra 0.01 over the 50 limit allows for float rounding in the split positions.
            for (const RoadLink& l : p->RoadLinks) EXPECT_LE(glm::length(l.Link->Point - p->Point), 50.01f);
        }
    }
}
