/*
 * Hooks the vehicles into the application: one call registers the templates, the demo scene, the
 * scripted legs and three summary lines. The summaries are passed as functions, so each reads the
 * run statistics when it is called, not at registration.
 */
#include "content/vehicles/VehicleContent.h"

#include "content/vehicles/GaragePlacement.h"
#include "content/vehicles/VehicleDemoScene.h"
#include "content/vehicles/VehicleTemplates.h"
#include "engine/app/Runner.h"
#include "vehicles/DrivableMech.h"
#include "vehicles/DrivableVehicle.h"

#include <fmt/format.h>

namespace content::vehicles {

std::string VehiclesSummary() {
    const auto& s = Game::Vehicle::DrivableVehicle::RunStats();
    // Metres become kilometres with one decimal: 12345 m prints as 12.3 km.
    return fmt::format("vehicles: {} entered, {:.1f} km driven, {} wrecks", s.entered, s.metresDriven / 1000.0,
                       s.wrecks);
}

std::string MechsSummary() {
    const auto& s = Game::Mech::DrivableMech::MechRunStats();
    return fmt::format("mechs: {} entered, {:.0f} m walked, {} shots", s.entered, s.metresWalked, s.shots);
}

void AddVehiclesLeg();
void AddMechLeg();

void RegisterVehicleContent() {
    RegisterVehicleTemplates();
    RegisterVehicleDemoScene();
    AddVehiclesLeg();
    AddGarageLeg();
    AddMechLeg();
    engine::Runner::AddSummaryLine(VehiclesSummary);
    engine::Runner::AddSummaryLine(GarageSummary);
    engine::Runner::AddSummaryLine(MechsSummary);
}

}  // namespace content::vehicles
