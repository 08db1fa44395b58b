#pragma once
// Templates of the shell's screens.
namespace content::shell {

inline constexpr const char* kFeedLineTemplate = "HudFeedLine";
inline constexpr const char* kLoadBoxTemplate = "PerformanceLoadBox";
inline constexpr const char* kScreenMarkTemplate = "HudScreenMark";
inline constexpr const char* kCreditsLineTemplate = "MenuCreditsLine";
inline constexpr const char* kAchievementItemTemplate = "AchievementItem";
inline constexpr const char* kLevelButtonTemplate = "LevelButton";
// The game scene's mission hub with its achievements; the menu lists the same achievements.
inline constexpr const char* kMissionHubTemplate = "MissionHub";

void RegisterShellTemplates();

}  // namespace content::shell
