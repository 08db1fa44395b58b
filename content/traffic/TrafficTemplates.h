#pragma once
// Templates of the traffic: its AI drivers, the seated driver look-alike with its seat status, the
// citizen cars it sends along the streets, the police and the transformer cars with their robot.
#include <string>
#include <vector>

namespace content::traffic {

inline constexpr const char* kTrafficDriverTemplate = "TrafficDriver";
inline constexpr const char* kDummyDriverTemplate = "TrafficDummyDriver";
// The seated rider of the motorcycles in the traffic, astride.
inline constexpr const char* kRiderDummyDriverTemplate = "TrafficRiderDummyDriver";
inline constexpr const char* kTrafficPointSoundTemplate = "TrafficPointSound";

inline constexpr const char* kPoliceAutopilotTemplate = "PoliceAutopilot";
inline constexpr const char* kPoliceDummyDriverTemplate = "PoliceDummyDriver";
inline constexpr const char* kPoliceCrewTemplate = "PoliceCrew";
// The police driver of the tanks (and the cars listed with them): its gun turns a tank's turret.
inline constexpr const char* kPoliceTankAutopilotTemplate = "PoliceTankAutopilot";

// The transformer cars: a chasing driver that makes the car unfold, the car, its robot.
inline constexpr const char* kTransformerAutopilotTemplate = "TransformerAutopilot";
inline constexpr const char* kTransformerCarTemplate = "TransformerCar";
inline constexpr const char* kTransformerRobotTemplate = "TransformerRobot";

void RegisterTrafficTemplates();
// The vehicles' car templates the traffic drives: every model but the police car, and that one.
std::vector<std::string> CitizenCarTemplates();
std::string PoliceCarTemplate();
// The motorcycles the traffic rides along the lanes with their riders.
std::vector<std::string> TrafficMotorcycleTemplates();
std::string PoliceTankTemplate();

}  // namespace content::traffic
