#pragma once
// JSON parsing on nlohmann-json: member order kept, comments skipped, deep input parsed
// iteratively. Writing tagged texts is the serializer's job, not this one's.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

using Json = nlohmann::ordered_json;

// The parsed tree, or none (with the parse error logged under `what`) when the text is malformed.
std::optional<Json> Parse(std::string_view text, std::string_view what = "JSON text");
// The parse error, empty on success.
std::string Validate(std::string_view text);

}  // namespace engine::json
