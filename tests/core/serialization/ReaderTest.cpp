// Lenient reading of tagged texts, and the texts that must not read.
#include "TestTypes.h"

#include "core/TorvaleSerializier.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <utility>

namespace core::test {
namespace {

using S = TorvaleSerializier;

// The tag comes last, after the members it describes, and the unknown "extra" is a whole list that
// has to be skipped without disturbing "isDone" behind it.
TEST(Reader, MembersInAnyOrderWithCommentsAndUnknownMembers) {
    auto a = S::JSONDeserialize<SaveLoadAchievmentStruct>(R"(
        // the counter first
        {"achiveTarget": 10, /* unknown */ "extra": [1, 2], "isDone": true,
         "$type": "Achievement+SaveLoadAchievmentStruct"})");
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(a->isDone);
    EXPECT_EQ(a->achiveCounter, 0);  // missing: as constructed
    EXPECT_EQ(a->achiveTarget, 10);
}

TEST(Reader, TypedReadNeedsNoTopLevelTagAndAcceptsDerivedTags) {
    // The second text names Test.KillTask, which the typed calls here do not mention, so its tag
    // has to be registered first.
    RegisterTestTypes();
    auto a = S::JSONDeserialize<SaveLoadAchievmentStruct>(R"({"isDone":true})");
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(a->isDone);

    // The result is a plain TaskBase: Name and Reward come from the base part of the record, while
    // Count belongs to KillTask and has no place in it.
    auto base =
        S::JSONDeserialize<TaskBase>(R"({"Count":3,"Name":"Gang","Reward":50,"$type":"Test.KillTask"})");
    ASSERT_TRUE(base.has_value());
    EXPECT_EQ(base->Name, "Gang");
}

// One refused text: a label for the trace, the input, and a fragment that must appear in an error
// entry.
struct Refused {
    const char* name;
    const char* text;
    const char* logged;
};

// None of these constructs anything: each gives null with an error in the log.
TEST(Reader, RefusedTextsReadAsNullWithALoggedError) {
    // The out-of-range number is 2^32, while an Int32 ends at 2147483647. In the last case the tag
    // is known, but a bare 3 stands where the record's members belong.
    const Refused cases[] = {
        {"unknown tag", R"({"$content":1,"$type":"System.Diagnostics.Process"})", "unknown type tag"},
        {"unknown record tag", R"({"FileName":"sh","$type":"Evil.Launcher"})", "unknown type tag"},
        {"tag that is not a text", R"({"$content":1,"$type":5})", "not a text"},
        {"untagged object at the top", R"({"isDone":true})", "untagged object"},
        {"content of the wrong kind", R"({"$content":"five","$type":"System.Int32"})",
         "unreadable System.Int32"},
        {"integer out of range", R"({"$content":4294967296,"$type":"System.Int32"})",
         "unreadable System.Int32"},
        {"record without members", R"({"$content":3,"$type":"Achievement+SaveLoadAchievmentStruct"})",
         "not a list"},
    };
    // Without this the achievement tag of the last case could be refused as unknown, and the "not
    // a list" path would not be reached.
    RegisterTestTypes();
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so an error logged by an earlier text cannot satisfy a
        // later check.
        engine::LogCapture log;
        auto g = S::JSONDeserialize(c.text);
        // Refused is not the same as malformed: these texts parse, so a graph is returned and only
        // its root is null.
        ASSERT_TRUE(g.has_value());
        EXPECT_TRUE(g->root.IsNull());
        EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error));
    }
}

// Test.TaskBase is a registered type, so the refusal comes from the mismatch with the requested
// record. A typed read reports it as an empty optional, with exactly one error.
TEST(Reader, TagOfAnUnrelatedTypeIsRefusedWhereAnotherIsDeclared) {
    RegisterTestTypes();
    engine::LogCapture log;
    auto a = S::JSONDeserialize<SaveLoadAchievmentStruct>(R"({"Name":"x","$type":"Test.TaskBase"})");
    EXPECT_FALSE(a.has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// These fail in the parse itself: nothing at all, an open brace, a cut inside a string, a cut
// literal and a trailing comma. Both the untyped and the typed read must then return an empty
// optional.
TEST(Reader, MalformedAndTruncatedTextsGiveNone) {
    for (const char* text : {"", "{", R"({"$content":5,"$type":"System.Int3)", "tru", "[1,]"}) {
        SCOPED_TRACE(text);
        engine::LogCapture log;
        EXPECT_FALSE(S::JSONDeserialize(text).has_value());
        EXPECT_FALSE(S::JSONDeserialize<int32_t>(text).has_value());
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
    }
}

TEST(Reader, NumberSpellingsReadBack) {
    EXPECT_EQ(S::JSONDeserialize<float>(R"({"$content":1e-05,"$type":"System.Single"})"), 1e-5f);
    EXPECT_EQ(S::JSONDeserialize<float>(R"({"$content":1E-05,"$type":"System.Single"})"), 1e-5f);
    EXPECT_EQ(S::JSONDeserialize<double>(R"({"$content":5,"$type":"System.Double"})"), 5.0);
    // NaN is unequal to itself, so it is checked with isnan. Infinity equals itself and can be
    // compared directly below.
    auto nan = S::JSONDeserialize<double>(S::JSONSerialize(std::numeric_limits<double>::quiet_NaN()));
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
    EXPECT_EQ(S::JSONDeserialize<float>(S::JSONSerialize(-std::numeric_limits<float>::infinity())),
              -std::numeric_limits<float>::infinity());
}

}  // namespace
}  // namespace core::test

namespace core::test {
namespace {

// Builds the text of nested tasks without recursion. Depth 1 gives
// {"Count":1,"Next":null,"$type":"Test.KillTask"} and depth 0 just null. Each tag follows "Next",
// so the outermost tag is the very last thing in the text.
std::string Chain(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"Count":1,"Next":)";
    text += "null";
    for (int i = 0; i < depth; ++i) text += R"(,"$type":"Test.KillTask"})";
    return text;
}

// Every task in the chain must really be a KillTask, because the cast is unchecked and Next exists
// only there. A null start gives 0, and a chain that loops would never end.
int Length(const std::shared_ptr<TaskBase>& first) {
    int n = 0;
    for (auto t = first; t; t = static_cast<KillTask*>(t.get())->Next) ++n;
    return n;
}

// The declared type is a pointer to TaskBase, yet the tags must produce KillTask objects, since
// only those can carry the links that Length follows.
TEST(PointerRecords, FollowUpTasksReadAsTheirOwnType) {
    RegisterTestTypes();
    auto first = S::JSONDeserialize<std::shared_ptr<TaskBase>>(Chain(3));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(Length(*first), 3);
}

// A cycle of references, or nesting far deeper than any quest, stops at the limit.
TEST(PointerRecords, CyclesAndDeepNestingStopAtTheLimit) {
    RegisterTestTypes();
    // The first text is a task whose Next refers to itself. Reading unrolls it into separate tasks
    // instead of a loop, which is why Length comes to an end.
    for (const std::string& text :
         {std::string(R"({"Count":1,"Next":{"$ref":"0"},"Name":"a","$type":"Test.KillTask","$id":"0"})"),
          Chain(20000)}) {
        engine::LogCapture log;
        auto first = S::JSONDeserialize<std::shared_ptr<TaskBase>>(text);
        ASSERT_TRUE(first.has_value());
        // Both texts give exactly kMax tasks: the chain is cut at the limit and what was read up
        // to there is kept.
        EXPECT_EQ(Length(*first), PointerReadDepth::kMax);
        EXPECT_TRUE(log.Contains("nested deeper than", engine::LogLevel::Error));
        // Unlinked iteratively, so the long chain is not freed by recursion.
        for (auto t = *first; t;) t = std::exchange(static_cast<KillTask*>(t.get())->Next, nullptr);
    }
}

}  // namespace
}  // namespace core::test
