#pragma once
// The stored key families of the game progress that the resets remove, and the player's stored
// progress values. The names are those of the stats, weapons, quest keys and progress values.
#include <string>
#include <string_view>
#include <vector>

namespace core::progress_keys {

// Spent upgrade levels, one key per stat name ("none" included).
std::vector<std::string> StatNames();
// The old save layout's weapon flags, one key per weapon name.
std::vector<std::string> WeaponNames();
// "QwestStatus", "QwestArrow".
std::vector<std::string> QuestKeys();

inline constexpr std::string_view kSkipTraining = "SkipTraining";
inline constexpr std::string_view kCompletedTrainings = "CompletedTrainingsArray";
inline constexpr std::string_view kBoughtItemsKeys = "BoughtItemsKeys";
inline constexpr std::string_view kGemsBoughtItemsKeys = "GemsBoughtItemsKeys";
inline constexpr std::string_view kLoadout = "Loadout";
inline constexpr std::string_view kRelationsFactions = "PlayerRelationsFactions";
inline constexpr std::string_view kRelationsValues = "PlayerRelationsValues";

// Progress values: the value's name followed by "PlayerInfo".
inline constexpr std::string_view kMoney = "MoneyPlayerInfo";
inline constexpr std::string_view kGems = "GemsPlayerInfo";
inline constexpr std::string_view kExperience = "ExperiencePlayerInfo";
inline constexpr std::string_view kUpgradePoints = "UpgradePointsPlayerInfo";
inline constexpr std::string_view kAllReceivedGems = "AllReceivedGemsPlayerInfo";
// The values a full reset removes; the lifetime counters stay.
std::vector<std::string> ClearedProgressValues();

// The plain copies of money and gems (no prefix, no JSON) that win when the game starts.
inline constexpr const char* kPlainMoney = "Money";
inline constexpr const char* kPlainGems = "Gems";

}  // namespace core::progress_keys
