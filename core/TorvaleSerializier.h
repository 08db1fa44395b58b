#pragma once
// Any value to compact JSON with type tags and back.
#include "core/Codec.h"
#include "core/TaggedReader.h"
#include "core/TaggedWriter.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {

class TorvaleSerializier {
public:
    // The value taken as any value, so the top level always carries its tag.
    template <typename T>
    static std::string JSONSerialize(const T& value) {
        ObjectGraph graph;
        graph.root = ToValue(value, graph);
        return WriteTagged(graph.root);
    }
    static std::string JSONSerialize(const ObjectGraph& graph) { return WriteTagged(graph.root); }

    // Read as any value: the top-level tag decides the type. None for text that is not JSON.
    static std::optional<ObjectGraph> JSONDeserialize(std::string_view text);

    // Read as a T: the top-level tag may be absent, and when present names T or a type derived
    // from it. None for text that is not JSON or a value that does not read as a T.
    template <typename T>
    static std::optional<T> JSONDeserialize(std::string_view text) {
        auto graph = Parse(text, TypeOf<T>());
        if (!graph) return std::nullopt;
        T out{};
        if (!FromValue(graph->root, out)) return std::nullopt;
        return out;
    }

private:
    static std::optional<ObjectGraph> Parse(std::string_view text, const TypeInfo* declared);
};

}  // namespace core
