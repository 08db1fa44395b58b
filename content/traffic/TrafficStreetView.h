#pragma once
// "TrafficStreetView": the game's city with its traffic, seen from the kerb of a signalled
// crossing (screenshots and the traffic's demonstration).
namespace content::traffic {

inline constexpr const char* kTrafficStreetViewScene = "TrafficStreetView";

void RegisterTrafficScenes();

}  // namespace content::traffic
