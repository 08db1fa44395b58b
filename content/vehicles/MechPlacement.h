#pragma once
// The walking mechs' parking places: a big-foot and a spider on the bays nearest the hero's
// start (after the garage's), and more of both across the city.
namespace content::city {
struct CityLayout;
}

namespace content::vehicles {

class ParkedVehicles;

void PlaceMechs(const city::CityLayout& layout, ParkedVehicles& parked);

}  // namespace content::vehicles
