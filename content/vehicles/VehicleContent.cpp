#include "content/vehicles/VehicleContent.h"

#include "content/vehicles/GaragePlacement.h"
#include "content/vehicles/VehicleDemoScene.h"
#include "content/vehicles/VehicleTemplates.h"
#include "engine/app/Runner.h"
#include "vehicles/DrivableVehicle.h"

#include <fmt/format.h>

namespace content::vehicles {

std::string VehiclesSummary() {
    const auto& s = Game::Vehicle::DrivableVehicle::RunStats();
    return fmt::format("vehicles: {} entered, {:.1f} km driven, {} wrecks", s.entered, s.metresDriven / 1000.0,
                       s.wrecks);
}

void AddVehiclesLeg();

void RegisterVehicleContent() {
    RegisterVehicleTemplates();
    RegisterVehicleDemoScene();
    AddVehiclesLeg();
    AddGarageLeg();
    engine::Runner::AddSummaryLine(VehiclesSummary);
    engine::Runner::AddSummaryLine(GarageSummary);
}

}  // namespace content::vehicles
