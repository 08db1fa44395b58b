#include "engine/json/Json.h"

#include "engine/core/Log.h"

namespace engine::json {

std::optional<Json> Parse(std::string_view text, std::string_view what) {
    try {
        return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const std::exception& e) {
        Log::Error("Malformed {}: {}", what, e.what());
        return std::nullopt;
    }
}

std::string Validate(std::string_view text) {
    try {
        Json parsed = Json::parse(text.begin(), text.end(), nullptr, true, true);
        (void)parsed;
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

}  // namespace engine::json
