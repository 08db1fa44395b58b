#pragma once
// A yard for quick looks at the vehicles and screenshots: the hero gets into a car on his own and
// sits at the wheel beside a parked motorcycle and bicycle, next to the garage with a
// motorcycle under its roof.
namespace content::vehicles {

inline constexpr const char* kVehicleDemoScene = "VehicleDemo";

void RegisterVehicleDemoScene();

}  // namespace content::vehicles
