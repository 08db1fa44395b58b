#pragma once
// The road and sidewalk maps of the generated city: its graphs made two-way, split where long,
// as the road map texts the traffic reads. The road tool writes them to Config/, the game scene
// reads them from there.
#include "content/city/CityLayout.h"
#include "vehicles/RoadMap.h"

#include <string>

namespace content::traffic {

inline constexpr const char* kVehicleRoadMapResource = "Config/VehicleRoadMap";
inline constexpr const char* kPedestrianRoadMapResource = "Config/PedestrianRoadMap";
inline constexpr const char* kVehicleRoadMapFile = "VehicleRoadMap.json";
inline constexpr const char* kPedestrianRoadMapFile = "PedestrianRoadMap.json";

// The city graph as road points, in the graph's order.
Game::Traffic::RoadMap ToRoadMap(const city::RoadGraph& graph);
// Cured, split and written.
std::string CityRoadMapText(const city::RoadGraph& graph);

}  // namespace content::traffic
