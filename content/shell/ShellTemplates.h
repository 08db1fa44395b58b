#pragma once
// Templates of the shell's screens.
namespace content::shell {

inline constexpr const char* kFeedLineTemplate = "HudFeedLine";
inline constexpr const char* kLoadBoxTemplate = "PerformanceLoadBox";
inline constexpr const char* kScreenMarkTemplate = "HudScreenMark";
inline constexpr const char* kCreditsLineTemplate = "MenuCreditsLine";

void RegisterShellTemplates();

}  // namespace content::shell
