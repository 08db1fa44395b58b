#pragma once
// Reads a parsed JSON tree into a value graph, iteratively. Type tags choose only registered
// types; an unknown tag, a type that does not fit where it stands, or an unresolved reference is
// logged and read as null. "$ref" resolves by id wherever its "$id" stands in the text.
#include "core/TaggedValue.h"

#include "engine/json/Json.h"

namespace core {

// Reads `tree` as a value of the `declared` type (none: any value, so the top level needs a tag).
ObjectGraph ReadTagged(const engine::json::Json& tree, const TypeInfo* declared = nullptr);

}  // namespace core
