// Parsing keeps member order, skips comments, reports malformed input, and survives deep nesting.
#include "engine/core/Log.h"
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

TEST(Json, OrderCommentsAndErrors) {
    auto j = json::Parse(R"({"b": 1, /* note */ "a": [true, null, 2.5], // tail
                             "c": {"z": "x", "y": -3}})");
    ASSERT_TRUE(j);
    std::string keys;
    for (auto& [k, v] : j->items()) keys += k;
    // The keys in text order; a sorted map would give "abc".
    EXPECT_EQ(keys, "bac");
    EXPECT_EQ((*j)["c"].begin().key(), "z");
    EXPECT_EQ((*j)["a"][2].get<double>(), 2.5);

    LogCapture log;
    EXPECT_FALSE(json::Parse("{\"a\": }", "test text"));
    EXPECT_TRUE(log.Contains("Malformed test text", LogLevel::Error));
    EXPECT_FALSE(json::Validate("[1,").empty());
    // Validate returns the error text, so an empty string means valid.
    EXPECT_TRUE(json::Validate("[1]").empty());
}

// Each level is an object whose "next" array holds the following level, so 20000 levels make 40000
// nested containers, enough to strain a parser that recurses.
TEST(Json, DeepNestingOfObjectsAndArrays) {
    const int depth = 20000;
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"k\":1,\"next\":[";
    for (int i = 0; i < depth; ++i) text += "]}";
    auto j = json::Parse(text);
    ASSERT_TRUE(j);
    // Walks down by pointer in a loop, without copying or recursing.
    const json::Json* cur = &*j;
    int seen = 0;
    while (cur->is_object()) {
        ++seen;
        const auto& next = (*cur)["next"];
        // The innermost array is empty, which ends the walk after 20000 objects.
        if (next.empty()) break;
        cur = &next[0];
    }
    EXPECT_EQ(seen, depth);
}
