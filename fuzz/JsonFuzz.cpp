// Feeds arbitrary text to the JSON parser (member order kept, comments skipped, deep input parsed
// without recursion). Parse and Validate must agree on every text.
#include "FuzzCommon.h"
#include "engine/json/Json.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto tree = engine::json::Parse(text, "fuzz input");
    std::string error = engine::json::Validate(text);
    if (tree.has_value() != error.empty()) __builtin_trap();
    if (tree && tree->is_object()) {
        // Member lookups by every key the object holds find it (order kept, duplicates collapsed).
        for (const auto& [key, value] : tree->items())
            if (!tree->contains(key)) __builtin_trap();
    }
    return 0;
}
