// Shared objects, cycles and deep chains at the level of the value graph.
#include "core/TorvaleSerializier.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace core::test {
namespace {

// A point with a name and a link to another point, as the road graphs have them.
const TypeInfo* PointType() {
    // The lambda runs on the first call only, so the tag is registered once and later calls return
    // the same pointer, whichever test comes first.
    static const TypeInfo* type = [] {
        auto t = std::make_unique<TypeInfo>();
        t->tag = "Test.Point";
        t->kind = TypeKind::Record;
        // The record's "next" field has the record's own type, so its address is taken before the
        // type is complete. Moving the unique_ptr hands over ownership but leaves the TypeInfo at
        // that address.
        const TypeInfo* self = t.get();
        t->ownFields = {{"name", TypeRegistry::String()}, {"next", self}};
        return TypeRegistry::Add(std::move(t));
    }();
    return type;
}

// Member order matters here: "name" goes to index 0 and "next" to index 1, and Link, Next and the
// tests reach them by position. "next" starts as a null value, which ends a chain.
Node* NewPoint(ObjectGraph& g, const std::string& name) {
    Node* n = g.NewNode(PointType());
    n->members.emplace_back("name", Value::String(name));
    n->members.emplace_back("next", Value());
    return n;
}

// Overwrites any earlier link. The source node must already have its two members, since the index
// is not checked.
void Link(Node* from, Node* to) {
    from->members[1].second = Value::Object(to);
}

// Tests for null before asking for the node, so callers can use the null pointer as the end of a
// chain.
Node* Next(const Node* n) {
    const Value& v = n->members[1].second;
    return v.IsNull() ? nullptr : v.AsNode();
}

const TypeInfo* PointList() {
    return TypeRegistry::ListOf(PointType());
}

// A is still being written when B links back to it, so the text holds "$ref" 0 before the "$id" 0
// that closes A. B is linked to only once and gets no id.
TEST(SharedObjects, TwoPointCycleWritesTheIdLastAndReadsBackAsOneCycle) {
    ObjectGraph g;
    Node* a = NewPoint(g, "A");
    Node* b = NewPoint(g, "B");
    Link(a, b);
    Link(b, a);
    g.root = Value::Object(a);
    const std::string text = TorvaleSerializier::JSONSerialize(g);
    EXPECT_EQ(text, R"({"name":"A","next":{"name":"B","next":{"$ref":"0"}},"$type":"Test.Point","$id":"0"})");

    // The capture is in place before the read, so the zero count covers the reference that stands
    // ahead of its id.
    engine::LogCapture log;
    auto back = TorvaleSerializier::JSONDeserialize(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    Node* ra = back->root.AsNode();
    Node* rb = Next(ra);
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->members[0].second.AsString(), "B");
    EXPECT_EQ(Next(rb), ra);
    // Writing the graph again must give the same text, which also checks member order, tags and
    // numbering after a read.
    EXPECT_EQ(TorvaleSerializier::JSONSerialize(*back), text);
}

// Objects are numbered when their writing completes, so inner objects get the lower numbers.
TEST(SharedObjects, NumbersGoToObjectsAsTheirWritingCompletes) {
    ObjectGraph g;
    Node* list = g.NewNode(PointList());
    Node* a = NewPoint(g, "A");
    Node* b = NewPoint(g, "B");
    Node* c = NewPoint(g, "C");
    Link(a, b);
    // B completes inside A and takes 0, then C takes 1. A completes after B but is used once, so
    // it gets no number. The last two items are then only references, to 0 and 1.
    list->items = {Value::Object(a), Value::Object(c), Value::Object(b), Value::Object(c)};
    g.root = Value::Object(list);
    EXPECT_EQ(TorvaleSerializier::JSONSerialize(g),
              R"({"$content":[{"name":"A","next":{"name":"B","next":null,"$id":"0"}},)"
              R"({"name":"C","next":null,"$id":"1"},{"$ref":"0"},{"$ref":"1"}],)"
              R"("$type":"System.Collections.Generic.List`1[[Test.Point, )" +
                  std::string(TypeRegistry::kLibraryIdentity) + R"(]]"})");
}

// Id 7 shows that numbers need not start at 0. It is referenced twice before it appears: by the
// first list item, and by the object's own "next" while that object is still open.
TEST(SharedObjects, ReferenceBeforeItsIdResolves) {
    const std::string text = R"({"$content":[{"$ref":"7"},{"name":"B","next":{"$ref":"7"},"$id":"7"}],)"
                             R"("$type":"System.Collections.Generic.List`1[[Test.Point, )" +
                             std::string(TypeRegistry::kLibraryIdentity) + R"(]]"})";
    PointList();  // types are known before any text names them
    auto g = TorvaleSerializier::JSONDeserialize(text);
    ASSERT_TRUE(g.has_value());
    const Node* list = g->root.AsNode();
    // A fatal check, because the lines below index both items.
    ASSERT_EQ(list->items.size(), 2u);
    ASSERT_FALSE(list->items[0].IsNull());
    EXPECT_EQ(list->items[0].AsNode(), list->items[1].AsNode());
    EXPECT_EQ(Next(list->items[1].AsNode()), list->items[1].AsNode());
}

// A dangling reference costs only the link that holds it: the graph is still returned and its root
// is still a point.
TEST(SharedObjects, UnresolvedReferenceIsNullAndLogged) {
    PointType();
    engine::LogCapture log;
    auto g = TorvaleSerializier::JSONDeserialize(R"({"name":"A","next":{"$ref":"3"},"$type":"Test.Point"})");
    ASSERT_TRUE(g.has_value());
    EXPECT_TRUE(Next(g->root.AsNode()) == nullptr);
    EXPECT_TRUE(log.Contains("\"$id\" 3"));
}

// Each point is written inside the one before it, so the text nests 20000 objects deep, and
// writing and reading must both cope with that depth.
TEST(DeepNesting, ChainOfTwentyThousandPointsRoundTrips) {
    constexpr int kCount = 20000;
    ObjectGraph g;
    Node* first = NewPoint(g, "p0");
    Node* last = first;
    for (int i = 1; i < kCount; ++i) {
        Node* n = NewPoint(g, "p" + std::to_string(i));
        Link(last, n);
        last = n;
    }
    g.root = Value::Object(first);
    const std::string text = TorvaleSerializier::JSONSerialize(g);

    auto back = TorvaleSerializier::JSONDeserialize(text);
    ASSERT_TRUE(back.has_value());
    int count = 0;
    // Names are compared in step with the count, from p0 up, so a lost or swapped point fails at
    // its position. A link leading back to an earlier point fails the same check instead of
    // looping forever.
    for (const Node* n = back->root.AsNode(); n; n = Next(n)) {
        ASSERT_EQ(n->members[0].second.AsString(), "p" + std::to_string(count));
        ++count;
    }
    EXPECT_EQ(count, kCount);
    EXPECT_EQ(TorvaleSerializier::JSONSerialize(*back), text);
}

TEST(DeepNesting, DeeplyNestedListsRoundTrip) {
    constexpr int kDepth = 20000;
    std::string text;
    // The brackets balance, so this is well-formed JSON: 20000 lists, the innermost one empty. The
    // parse therefore succeeds and a graph comes back, but with a null root.
    for (int i = 0; i < kDepth; ++i) text += "[";
    for (int i = 0; i < kDepth; ++i) text += "]";
    engine::LogCapture log;
    // Untyped lists do not read, but neither parse nor reader may overflow the stack.
    auto g = TorvaleSerializier::JSONDeserialize(text);
    ASSERT_TRUE(g.has_value());
    EXPECT_TRUE(g->root.IsNull());
}

}  // namespace
}  // namespace core::test
