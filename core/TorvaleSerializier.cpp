/*
 * Turns text into a value graph in two stages, a JSON tree and then a typed read; a null declared
 * type leaves the choice to the top-level tag.
 */
#include "core/TorvaleSerializier.h"

#include "engine/json/Json.h"

namespace core {

std::optional<ObjectGraph> TorvaleSerializier::Parse(std::string_view text, const TypeInfo* declared) {
    std::optional<engine::json::Json> tree = engine::json::Parse(text, "tagged text");
    if (!tree) return std::nullopt;
    return ReadTagged(*tree, declared);
}

std::optional<ObjectGraph> TorvaleSerializier::JSONDeserialize(std::string_view text) {
    return Parse(text, nullptr);
}

}  // namespace core
