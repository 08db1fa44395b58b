// The road map text: the exact text of a two-point street, identity through write and read,
// refusals of texts that are not road maps, and chains deep enough to break a recursive reader.
#include "vehicles/RoadMapText.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <unordered_map>

using namespace Game::Traffic;

namespace {

// Checks that road graphs survive being written as JSON text and read again, with links still
// leading to the same points. In this sample a point is written in full where it is first reached,
// even inside another point's link, and as a "$ref" after that. Since "$id" closes a point, the
// inner reference to "0" comes before that id has been read, so the reader must resolve it while
// the outer point is still open. The tests build a RoadMap, write it, read it back and compare
// text, structure and ownership; others feed in broken texts, extreme limits and a very deep
// chain.
const std::string kTwoPoints =
    R"({"$content":[{"Point":{"x":0,"y":0,"z":0},"RoadLinks":[{"Link":{"Point":{"x":0,"y":0,"z":10},)"
    R"("RoadLinks":[{"Link":{"$ref":"0"},"SpacerLineWidth":0.5}],"LineCount":2,"SpeedLimit":3.4028235E+38,)"
    R"("$id":"2"},"SpacerLineWidth":0.5}],"LineCount":2,"SpeedLimit":3.4028235E+38,"$id":"0"},{"$ref":"2"}],)"
    R"("$type":"Game.Traffic.RoadPoint[]"})";

// The map is returned by value while its links hold raw addresses, so handing it over must leave
// the points where they are.
RoadMap TwoPoints() {
    RoadMap m;
    RoadPoint* a = m.Add();
    RoadPoint* b = m.Add();
    b->Point = {0.f, 0.f, 10.f};
    a->LineCount = b->LineCount = 2;
    a->RoadLinks.push_back({b, 0.5f});
    b->RoadLinks.push_back({a, 0.5f});
    return m;
}

}  // namespace

TEST(RoadMapText, TwoPointStreetIsWrittenExactlyAndReadsBackByteForByte) {
    EXPECT_EQ(RoadMapText::Write(TwoPoints()), kTwoPoints);

    auto map = RoadMapText::Read(kTwoPoints);
    ASSERT_TRUE(map);
    ASSERT_EQ(map->points.size(), 2u);
    // Two list entries and two owned points: the "$ref" entry in the list must not create a third.
    EXPECT_EQ(map->OwnedCount(), 2u);
    const RoadPoint* a = map->points[0];
    const RoadPoint* b = map->points[1];
    ASSERT_EQ(a->RoadLinks.size(), 1u);
    EXPECT_EQ(a->RoadLinks[0].Link, b);  // the root's reference is the nested point itself
    EXPECT_EQ(b->RoadLinks[0].Link, a);
    EXPECT_EQ(b->Point.z, 10.f);
    EXPECT_EQ(a->SpeedLimit, FLT_MAX);
    EXPECT_TRUE(a->HasNoLimit());
    EXPECT_EQ(RoadMapText::Write(*map), kTwoPoints);
}

TEST(RoadMapText, RandomGraphWithCyclesKeepsItsTextAndItsSharing) {
    engine::Random::Seed(7);
    RoadMap m;
    // All points are made before any link, so links can lead forward as well as back in the list.
    for (int i = 0; i < 60; ++i) {
        RoadPoint* p = m.Add();
        p->Point = {engine::Random::Range(-500.f, 500.f), engine::Random::Range(-3.f, 3.f),
                    engine::Random::Range(-500.f, 500.f)};
        // Zero lanes are included, so the reader has to accept a count of 0; only negative and too
        // large counts are refused.
        p->LineCount = engine::Random::RangeInclusive(0, 3);
        p->SpeedLimit = engine::Random::Chance(0.5f) ? FLT_MAX : 30.f;
    }
    for (RoadPoint* p : m.points) {
        // Nothing filters the draws, so a point may have no links, link to itself or link to the
        // same target twice. The upper bound of 60 has to be exclusive, as the last index is 59.
        const int links = engine::Random::RangeInclusive(0, 4);
        for (int k = 0; k < links; ++k)
            p->RoadLinks.push_back({m.points[engine::Random::Range(0, 60)], engine::Random::Range(0.f, 1.f)});
    }
    const std::string text = RoadMapText::Write(m);
    auto back = RoadMapText::Read(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(RoadMapText::Write(*back), text);
    // Same structure by index: every link leads to the point of the same place in the list.
    std::unordered_map<const RoadPoint*, size_t> was, is;
    // Pointers differ between the two maps, so each point is translated to its index before links
    // are compared.
    for (size_t i = 0; i < 60; ++i) {
        was[m.points[i]] = i;
        is[back->points[i]] = i;
    }
    EXPECT_EQ(back->OwnedCount(), 60u);
    for (size_t i = 0; i < 60; ++i) {
        const RoadPoint* o = m.points[i];
        const RoadPoint* r = back->points[i];
        ASSERT_EQ(o->RoadLinks.size(), r->RoadLinks.size());
        for (size_t k = 0; k < o->RoadLinks.size(); ++k) {
            // at() throws for a pointer outside the list, where operator[] would add it with index
            // 0 and could pass it off as the first point.
            EXPECT_EQ(is.at(r->RoadLinks[k].Link), was.at(o->RoadLinks[k].Link));
            EXPECT_EQ(r->RoadLinks[k].SpacerLineWidth, o->RoadLinks[k].SpacerLineWidth);
        }
        // Exact comparison is intended: the written digits must give back the very same float.
        EXPECT_EQ(r->Point, o->Point);
        EXPECT_EQ(r->LineCount, o->LineCount);
        EXPECT_EQ(r->SpeedLimit, o->SpeedLimit);
    }
}

TEST(RoadMapText, TextsThatAreNotRoadMapsAreRefused) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"another type", R"({"$content":[],"$type":"Game.Traffic.Node[]"})"},
        {"no type", R"({"$content":[]})"},
        {"a bare array", R"([])"},
        {"not JSON", R"({"$content":[)"},
        {"an undefined reference", R"({"$content":[{"$ref":"3"}],"$type":"Game.Traffic.RoadPoint[]"})"},
        {"a reference before its point",
         R"({"$content":[{"$ref":"0"},{"Point":{"x":0,"y":0,"z":0},"RoadLinks":[],"LineCount":1,"SpeedLimit":1,"$id":"0"}],"$type":"Game.Traffic.RoadPoint[]"})"},
        {"an id given twice",
         R"({"$content":[{"RoadLinks":[],"$id":"0"},{"RoadLinks":[],"$id":"0"}],"$type":"Game.Traffic.RoadPoint[]"})"},
        {"a link to nothing",
         R"({"$content":[{"RoadLinks":[{"Link":null,"SpacerLineWidth":0}]}],"$type":"Game.Traffic.RoadPoint[]"})"},
        {"a lane count out of range", R"({"$content":[{"LineCount":100000}],"$type":"Game.Traffic.RoadPoint[]"})"},
        {"a negative lane count", R"({"$content":[{"LineCount":-1}],"$type":"Game.Traffic.RoadPoint[]"})"},
        {"a text coordinate", R"({"$content":[{"Point":{"x":"1"}}],"$type":"Game.Traffic.RoadPoint[]"})"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Points without Point, RoadLinks, LineCount or "$id" are accepted in the limits test
        // below, so leaving those out is not what gets a text refused here. A refusal must also
        // fill in the error.
        EXPECT_FALSE(RoadMapText::Read(c.text, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(RoadMapText, LimitsBeyondTheLargestFloatReadAsNoLimit) {
    auto map = RoadMapText::Read(
        R"({"$content":[{"SpeedLimit":3.4028235E+38},{"SpeedLimit":1e39},{"SpeedLimit":30}],"$type":"Game.Traffic.RoadPoint[]"})");
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->points[0]->HasNoLimit());
    // 1e39 does not fit a float, whose largest value is about 3.4e38, so it has to be caught
    // rather than simply converted.
    EXPECT_TRUE(map->points[1]->HasNoLimit());
    EXPECT_EQ(map->points[2]->SpeedLimit, 30.f);
    EXPECT_EQ(RoadMapText::Number(FLT_MAX), "3.4028235E+38");
    EXPECT_EQ(RoadMapText::Number(-0.25f), "-0.25");
}

// The first point's link nests the second, whose link nests the third, and so on, so the text is
// thousands of levels deep. Both writer and reader must get through it without running out of
// stack.
TEST(RoadMapText, ChainOfFiveThousandPointsNestsAndReadsBack) {
    RoadMap m;
    RoadPoint* prev = nullptr;
    for (int i = 0; i < 5000; ++i) {
        RoadPoint* p = m.Add();
        p->Point.z = static_cast<float>(i);
        p->LineCount = 1;
        if (prev) {
            prev->RoadLinks.push_back({p, 0.5f});
            // From the second point on, the way back is added before the way onward, which arrives
            // in the next round. That is why RoadLinks[0] of the last point leads to index 4998.
            p->RoadLinks.push_back({prev, 0.5f});
        }
        prev = p;
    }
    const std::string text = RoadMapText::Write(m);
    auto back = RoadMapText::Read(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->OwnedCount(), 5000u);
    EXPECT_EQ(back->points.back()->Point.z, 4999.f);
    EXPECT_EQ(back->points.back()->RoadLinks[0].Link, back->points[4998]);
    EXPECT_EQ(RoadMapText::Write(*back), text);
}
