#pragma once
// Writes a value graph as compact tagged JSON, iteratively (no recursion over the graph).
#include "core/TaggedValue.h"

#include <string>

namespace core {

// Writes `value` as a value of the `declared` type (none: any value, so the top level is tagged).
std::string WriteTagged(const Value& value, const TypeInfo* declared = nullptr);

// JSON string with the usual escapes.
void AppendQuoted(std::string& out, std::string_view text);

}  // namespace core
