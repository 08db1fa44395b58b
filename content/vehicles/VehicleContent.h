#pragma once
// Registers the vehicles' templates, the scripted player's vehicle leg and the run summary line.
#include <string>

namespace content::vehicles {

void RegisterVehicleContent();
// "vehicles: <entered> entered, <km> km driven, <wrecks> wrecks"
std::string VehiclesSummary();

}  // namespace content::vehicles
