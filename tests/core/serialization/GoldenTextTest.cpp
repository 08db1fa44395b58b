// Stored texts byte for byte, and their round trips.
#include "TestTypes.h"

#include "core/TorvaleSerializier.h"

#include <gtest/gtest.h>

#include <functional>

namespace core::test {
namespace {

// Fixes the stored text format by one table of values and their exact texts, used in both
// directions. The first test writes each value and compares the bytes; the second reads each text
// into an untyped graph and writes it again. Typed reads then check that members and the classes
// behind base pointers come back, and a graph built by hand covers a member whose value does not
// have its declared type. The constant here is the library identity found inside the type names of
// generic maps.
const std::string kLib = std::string(TypeRegistry::kLibraryIdentity);

// Writing is held as a function so that it runs inside the test, under the row's trace. The text
// is a std::string because the map rows join it from pieces around kLib.
struct Golden {
    const char* name;
    std::function<std::string()> write;
    std::string text;
};

// Glock goes in before Bat, so the expected text shows that maps keep insertion order and are not
// sorted. The empty list must be written as [] and not left out.
Loadout SampleLoadout() {
    Loadout l;
    l.Weapons["Glock"] = 2;
    l.Weapons["Bat"] = 1;
    l.Skin["Body"] = 7;
    l.ActiveSuperpowers = {3, 0};
    l.PasiveSuperpowers = {};
    return l;
}

// The two maps are locals, so their rows capture them by value; the functions run after Table has
// returned. Maps with text keys are written as an object with one member per key, while maps with
// int32 keys become a list of Key and Value pairs under $content.
std::vector<Golden> Table() {
    using S = TorvaleSerializier;
    OrderedMap<std::string, bool> quests;
    quests["Quest"] = true;
    // Quotes inside a key must be escaped just as they are inside a value.
    quests["Intro \"2\""] = false;
    OrderedMap<int32_t, int32_t> sales;
    sales[12] = 30;
    // Added after 12 and expected after it, although -4 is smaller.
    sales[-4] = 5;
    // Single values are wrapped in $content beside their $type, since 1.0 alone would not tell a
    // float from a double. Floats are rounded to 7 digits and doubles to 15, so 0.8f widened to a
    // double shows its error as 0.800000011920929. Whole numbers get a .0 up to 15 digits, as in
    // 123456789012345.0; 1e15 has 16 and switches to an exponent.
    return {
        {"flag", [] { return S::JSONSerialize(true); }, R"({"$content":true,"$type":"System.Boolean"})"},
        {"int", [] { return S::JSONSerialize(int32_t{5}); }, R"({"$content":5,"$type":"System.Int32"})"},
        {"negative int", [] { return S::JSONSerialize(int32_t{-17}); },
         R"({"$content":-17,"$type":"System.Int32"})"},
        {"long", [] { return S::JSONSerialize(int64_t{42}); }, R"({"$content":42,"$type":"System.Int64"})"},
        {"MusicVolume single 1", [] { return S::JSONSerialize(1.f); },
         R"({"$content":1.0,"$type":"System.Single"})"},
        {"single 0.5", [] { return S::JSONSerialize(0.5f); }, R"({"$content":0.5,"$type":"System.Single"})"},
        {"single 0.1 rounded to 7 digits", [] { return S::JSONSerialize(0.1f); },
         R"({"$content":0.1,"$type":"System.Single"})"},
        {"single small uses an exponent", [] { return S::JSONSerialize(1e-5f); },
         R"({"$content":1E-05,"$type":"System.Single"})"},
        {"SoundVolume double 1", [] { return S::JSONSerialize(1.0); },
         R"({"$content":1.0,"$type":"System.Double"})"},
        {"double from single 0.8", [] { return S::JSONSerialize(static_cast<double>(0.8f)); },
         R"({"$content":0.800000011920929,"$type":"System.Double"})"},
        {"double large whole", [] { return S::JSONSerialize(1e15); },
         R"({"$content":1E+15,"$type":"System.Double"})"},
        {"double 15 digits whole", [] { return S::JSONSerialize(123456789012345.0); },
         R"({"$content":123456789012345.0,"$type":"System.Double"})"},
        {"double negative zero", [] { return S::JSONSerialize(-0.0); },
         R"({"$content":-0.0,"$type":"System.Double"})"},
        {"text", [] { return S::JSONSerialize(std::string("Intro")); },
         R"({"$content":"Intro","$type":"System.String"})"},
        {"text escapes", [] { return S::JSONSerialize(std::string("a\"b\\c\n\x01")); },
         R"({"$content":"a\"b\\c\n\u0001","$type":"System.String"})"},
        {"enumeration", [] { return S::JSONSerialize(DethType::Falling); },
         R"({"$content":"Falling","$type":"SuicideAchievment+DethType"})"},
        {"achievement record",
         [] {
             return S::JSONSerialize(SaveLoadAchievmentStruct{false, 3, 10});
         },
         R"({"isDone":false,"achiveCounter":3,"achiveTarget":10,"$type":"Achievement+SaveLoadAchievmentStruct"})"},
        {"quest-status map", [quests] { return S::JSONSerialize(quests); },
         R"({"Quest":true,"Intro \"2\"":false,"$type":"System.Collections.Generic.Dictionary`2[[System.String, )" +
             kLib + R"(],[System.Boolean, )" + kLib + R"(]]"})"},
        {"discount map", [sales] { return S::JSONSerialize(sales); },
         R"({"$content":[{"Key":12,"Value":30},{"Key":-4,"Value":5}],"$type":"System.Collections.Generic.Dictionary`2[[System.Int32, )" +
             kLib + R"(],[System.Int32, )" + kLib + R"(]]"})"},
        {"loadout record", [] { return S::JSONSerialize(SampleLoadout()); },
         R"({"Weapons":{"Glock":2,"Bat":1},"Skin":{"Body":7},"ActiveSuperpowers":[3,0],"PasiveSuperpowers":[],"$type":"Game.Shop.Loadout"})"},
        {"derived record: own members, then the base's",
         [] { return S::JSONSerialize(*MakeKill("Gang", 50, 3)); },
         R"({"Count":3,"Next":null,"Name":"Gang","Reward":50,"$type":"Test.KillTask"})"},
        {"records held by pointer to their base",
         [] {
             // This task has exactly the type the list declares, so it is written without a $type.
             // The KillTask before it is a derived type and needs one, and the null pointer after
             // it is written as null.
             auto ride = std::make_shared<TaskBase>();
             ride->Name = "Ride";
             ride->Reward = 5;
             return S::JSONSerialize(Quest{"Intro", {MakeKill("Gang", 50, 3), ride, nullptr}});
         },
         R"({"Title":"Intro","Tasks":[{"Count":3,"Next":null,"Name":"Gang","Reward":50,"$type":"Test.KillTask"},)"
         R"({"Name":"Ride","Reward":5},null],"$type":"Test.Quest"})"},
        {"null", [] { return S::JSONSerialize(ObjectGraph()); }, "null"},
    };
}

TEST(GoldenText, EachKindIsWrittenByteForByte) {
    for (const Golden& g : Table()) {
        // The rows share one loop, so the trace is what names the failing one.
        SCOPED_TRACE(g.name);
        EXPECT_EQ(g.write(), g.text);
    }
}

// Writing what was read gives the same text back, so every kind survives a round trip.
TEST(GoldenText, ReadingAndWritingAgainGivesTheSameText) {
    // Reading has to find types by the names in the text, so they are registered first.
    RegisterTestTypes();
    for (const Golden& g : Table()) {
        SCOPED_TRACE(g.name);
        auto graph = TorvaleSerializier::JSONDeserialize(g.text);
        // Must hold for the null row as well: reading "null" gives a graph with a null root, not a
        // failed read.
        ASSERT_TRUE(graph.has_value());
        EXPECT_EQ(TorvaleSerializier::JSONSerialize(*graph), g.text);
    }
}

TEST(GoldenText, TypedRoundTripsKeepEveryMember) {
    RegisterTestTypes();
    Loadout l = SampleLoadout();
    // Asking for a type gives back a filled object instead of a graph, so the members can be
    // compared directly.
    auto back = TorvaleSerializier::JSONDeserialize<Loadout>(TorvaleSerializier::JSONSerialize(l));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Weapons, l.Weapons);
    EXPECT_EQ(back->Skin, l.Skin);
    EXPECT_EQ(back->ActiveSuperpowers, l.ActiveSuperpowers);
    EXPECT_TRUE(back->PasiveSuperpowers.empty());

    auto task = TorvaleSerializier::JSONDeserialize<KillTask>(
        TorvaleSerializier::JSONSerialize(*MakeKill("Gang", 50, 3)));
    ASSERT_TRUE(task.has_value());
    EXPECT_EQ(task->Name, "Gang");
    EXPECT_EQ(task->Reward, 50);
    EXPECT_EQ(task->Count, 3);

    auto quest = TorvaleSerializier::JSONDeserialize<Quest>(TorvaleSerializier::JSONSerialize(
        Quest{"Intro", {MakeKill("Gang", 50, 3), std::make_shared<TaskBase>()}}));
    ASSERT_TRUE(quest.has_value());
    ASSERT_EQ(quest->Tasks.size(), 2u);
    // The list holds base pointers, so this cast succeeds only if the tag made the reader create a
    // KillTask. The second task had no tag and must not become one.
    auto* kill = dynamic_cast<KillTask*>(quest->Tasks[0].get());
    ASSERT_NE(kill, nullptr);
    EXPECT_EQ(kill->Count, 3);
    EXPECT_EQ(kill->Name, "Gang");
    EXPECT_EQ(dynamic_cast<KillTask*>(quest->Tasks[1].get()), nullptr);

    auto f = TorvaleSerializier::JSONDeserialize<float>(TorvaleSerializier::JSONSerialize(0.1f));
    ASSERT_TRUE(f.has_value());
    // Exact equality is intended: the 7 digits written for 0.1f are enough to read the same float
    // back.
    EXPECT_EQ(*f, 0.1f);
}

// Inside a record, a member whose value has another type than declared carries its tag.
TEST(GoldenText, MemberOfAnotherTypeIsTagged) {
    ObjectGraph g;
    Node* n = g.NewNode(TypeOf<SaveLoadAchievmentStruct>());
    n->members.emplace_back("isDone", Value::Bool(true));
    n->members.emplace_back("achiveCounter", Value::Int64(3));
    n->members.emplace_back("achiveTarget", Value());
    g.root = Value::Object(n);
    EXPECT_EQ(TorvaleSerializier::JSONSerialize(g),
              R"({"isDone":true,"achiveCounter":{"$content":3,"$type":"System.Int64"},"achiveTarget":null,)"
              R"("$type":"Achievement+SaveLoadAchievmentStruct"})");
}

}  // namespace
}  // namespace core::test
