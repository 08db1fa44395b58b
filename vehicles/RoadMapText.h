#pragma once
// The road map text: a type-tagged JSON array of road points, compact, in which every point is
// written in full once where a depth-first walk first meets it and referred to afterwards with
// "$ref". Reference numbers count points and link objects in first-met order, from 0; a point
// carries "$id" (its last key) only when it is referred to. Reading and writing are iterative,
// so chains of any length nest without recursion.
#include "vehicles/RoadMap.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Traffic {

class RoadMapText {
public:
    static constexpr const char* kTypeName = "Game.Traffic.RoadPoint[]";
    // Lane counts above this are refused as malformed.
    static constexpr int kMaxLineCount = 16;

    static std::string Write(const std::vector<RoadPoint*>& points);
    static std::string Write(const RoadMap& map) { return Write(map.points); }

    // None, with the reason in `error` (and logged under `what`), when the text is not a road map.
    static std::optional<RoadMap> Read(std::string_view text, std::string* error = nullptr,
                                       std::string_view what = "road map");

    // Shortest text that reads back as the same float ("0", "0.5", "3.4028235E+38").
    static std::string Number(float value);
};

}  // namespace Game::Traffic
