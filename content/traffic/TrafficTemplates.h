#pragma once
// Templates of the traffic: its AI driver, the seated driver look-alike with its seat status, and
// the citizen cars it sends along the streets.
#include <string>
#include <vector>

namespace content::traffic {

inline constexpr const char* kTrafficDriverTemplate = "TrafficDriver";
inline constexpr const char* kDummyDriverTemplate = "TrafficDummyDriver";
inline constexpr const char* kTrafficPointSoundTemplate = "TrafficPointSound";

inline constexpr const char* kPoliceAutopilotTemplate = "PoliceAutopilot";
inline constexpr const char* kPoliceDummyDriverTemplate = "PoliceDummyDriver";
inline constexpr const char* kPoliceCrewTemplate = "PoliceCrew";

void RegisterTrafficTemplates();
// The vehicles' car templates the traffic drives: every model but the police car, and that one.
std::vector<std::string> CitizenCarTemplates();
std::string PoliceCarTemplate();

}  // namespace content::traffic
