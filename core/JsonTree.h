#pragma once
// Parses JSON into a tree without copying subtrees, so texts nested thousands deep parse within
// a small stack. (Building ordered objects member by member relocates earlier members by copy,
// which recurses through whatever they hold.)
#include "engine/json/Json.h"

#include <optional>
#include <string_view>

namespace core {

// The tree, or none with the error logged under `what`; comments are skipped.
std::optional<engine::json::Json> ParseJsonTree(std::string_view text, std::string_view what);

}  // namespace core
