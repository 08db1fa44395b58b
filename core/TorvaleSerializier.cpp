#include "core/TorvaleSerializier.h"

#include "core/JsonTree.h"

namespace core {

std::optional<ObjectGraph> TorvaleSerializier::Parse(std::string_view text, const TypeInfo* declared) {
    std::optional<engine::json::Json> tree = ParseJsonTree(text, "tagged text");
    if (!tree) return std::nullopt;
    return ReadTagged(*tree, declared);
}

std::optional<ObjectGraph> TorvaleSerializier::JSONDeserialize(std::string_view text) {
    return Parse(text, nullptr);
}

}  // namespace core
