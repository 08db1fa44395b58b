#pragma once
// Templates of the shell's screens.
namespace content::shell {

inline constexpr const char* kFeedLineTemplate = "HudFeedLine";
inline constexpr const char* kLoadBoxTemplate = "PerformanceLoadBox";

void RegisterShellTemplates();

}  // namespace content::shell
