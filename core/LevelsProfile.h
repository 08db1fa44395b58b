#pragma once
// Availability and stars of numbered levels, two profile keys per level.
#include <string>
#include <string_view>

namespace core {

struct LevelInfo {
    int32_t StarsCount = 0;
    bool IsAvailable = false;
};

class LevelsProfile {
public:
    // A missing level reads as not available with 0 stars; both defaults are stored.
    static LevelInfo GetLevelInfo(int level);
    // Availability first, then stars.
    static void SetLevelInfo(int level, const LevelInfo& info);
    static std::string GetLevelId(int level, std::string_view field);
};

}  // namespace core
