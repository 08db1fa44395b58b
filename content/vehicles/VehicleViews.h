#pragma once
// Quick looks at driving and flying, for pictures and checks without the long way there: the game
// scene with the hero put beside a car on a street ("DriveView"), who gets in and drives off down
// it, or beside a helicopter ("HeliView"), who gets in and climbs to some sixty metres over the
// city, or beside a walking mech ("MechView"), who climbs in and walks it down the street.
// Everything after the placing runs on the game's own input, physics and cameras.
#include "engine/math/Types.h"

#include <string>

namespace Game::Vehicle {
class DrivableVehicle;
}

namespace content::vehicles {

inline constexpr const char* kDriveViewScene = "DriveView";
inline constexpr const char* kHeliViewScene = "HeliView";
inline constexpr const char* kMechViewScene = "MechView";
// The height the helicopter view holds over the street.
inline constexpr float kHeliViewHeight = 60.f;

void RegisterVehicleViewScenes();

// Parks a vehicle of that template in the nearest lane near `near` that has room, facing the
// longest straight way on, within `within` metres in the open; none when nothing fits.
Game::Vehicle::DrivableVehicle* ParkOnStreet(const std::string& templ, const engine::Vec3& near, float clearance,
                                             float within);

}  // namespace content::vehicles
