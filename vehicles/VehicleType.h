#pragma once
// The kinds of vehicle. Only cars, motorbikes, bicycles, tanks, helicopters and mechs have
// vehicles; Any and None serve filters. The value is also an animation parameter of the driver.
namespace Game::Vehicle {

enum class VehicleType {
    None = -1,
    Car = 0,
    Any = 1,
    Motorbike = 2,
    Bicycle = 3,
    Tank = 4,
    Copter = 5,
    Boat = 6,
    Plane = 7,
    Mech = 8,
    SkateBoard = 9,
    HoverBoard = 10,
    Gyro = 11,
};

}  // namespace Game::Vehicle
