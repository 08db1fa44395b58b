#pragma once
// Templates of the traffic: its AI driver, the seated driver look-alike with its seat status, and
// the citizen cars it sends along the streets.
#include <string>
#include <vector>

namespace content::traffic {

inline constexpr const char* kTrafficDriverTemplate = "TrafficDriver";
inline constexpr const char* kDummyDriverTemplate = "TrafficDummyDriver";
inline constexpr const char* kTrafficPointSoundTemplate = "TrafficPointSound";

inline constexpr const char* kPoliceCarTemplate = "TrafficPoliceCar";
inline constexpr const char* kPoliceAutopilotTemplate = "PoliceAutopilot";
inline constexpr const char* kPoliceDummyDriverTemplate = "PoliceDummyDriver";
inline constexpr const char* kPoliceCrewTemplate = "PoliceCrew";

void RegisterTrafficTemplates();
// The citizen car templates, in list order.
const std::vector<std::string>& CitizenCarTemplates();

}  // namespace content::traffic
