/*
 * Keeps a level's two values as separate profile entries, with GetLevelId building the key for
 * reads and writes alike.
 */
#include "core/LevelsProfile.h"

#include "core/BaseProfile.h"

namespace core {

namespace {
// These texts are part of the stored keys; changing a letter would stop saved values from being
// found.
constexpr std::string_view kAvailable = "LevelInfo.isAvaiable";
constexpr std::string_view kStars = "LevelInfo.StarsCount";
}  // namespace

// Level 3 with kStars gives "LevelInfo_3_LevelInfo.StarsCount".
std::string LevelsProfile::GetLevelId(int level, std::string_view field) {
    return "LevelInfo_" + std::to_string(level) + "_" + std::string(field);
}

LevelInfo LevelsProfile::GetLevelInfo(int level) {
    LevelInfo info;
    info.IsAvailable = BaseProfile::ResolveValue<bool>(GetLevelId(level, kAvailable), false);
    info.StarsCount = BaseProfile::ResolveValue<int32_t>(GetLevelId(level, kStars), 0);
    return info;
}

void LevelsProfile::SetLevelInfo(int level, const LevelInfo& info) {
    BaseProfile::StoreValue(info.IsAvailable, GetLevelId(level, kAvailable));
    BaseProfile::StoreValue(info.StarsCount, GetLevelId(level, kStars));
}

}  // namespace core
