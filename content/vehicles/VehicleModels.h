#pragma once
// The vehicles' looks, built in code in the city's style: boxes painted in their vertices. A car
// has a paintable body (white, tinted by its "#colored" material), fixed details, doors, wheels
// and taillights; a two-wheeler a painted tank or frame, a helm and two wheels; the helicopter a
// body, skids, main and tail rotors.
#include "engine/math/Types.h"
#include "engine/render/Color.h"
#include "vehicles/VehicleList.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Mesh;
}

namespace content::vehicles {

// Shape and tuning of one car model.
struct CarModel {
    std::string name;
    Game::Vehicle::VehicleList list = Game::Vehicle::VehicleList::None;
    float length = 4.4f, width = 1.9f, height = 1.45f;  // outer box
    float cabinFront = 0.35f, cabinBack = -1.2f;       // cabin extent along z
    float cabinHeight = 0.6f;                           // of the height, above the body
    float groundClearance = 0.35f;
    float wheelRadius = 0.36f;
    float mass = 1400.f;
    float maxSpeed = 110.f;  // km/h
    float acceleration = 1.f;
    float health = 400.f;
    bool lightBar = false;   // police
    bool roofSign = false;   // taxi
    std::vector<engine::Color> paints;
};

const std::vector<CarModel>& CarModels();

struct CarMeshes {
    std::shared_ptr<engine::Mesh> body;     // white: painted by the material
    std::shared_ptr<engine::Mesh> details;  // windows, bumpers, lights
    std::shared_ptr<engine::Mesh> door;     // one door, hinge at its front edge (local z = 0)
    std::shared_ptr<engine::Mesh> wheel;    // axle along x
    std::shared_ptr<engine::Mesh> taillight;
    std::shared_ptr<engine::Mesh> wreck;
};
CarMeshes BuildCarMeshes(const CarModel& model);

// Shape and tuning of a motorcycle or a bicycle. Wheels on the centre line; z forward.
struct TwoWheelerModel {
    std::string name;
    Game::Vehicle::VehicleList list = Game::Vehicle::VehicleList::None;
    bool motor = true;          // a motorcycle; else a bicycle
    float wheelbase = 1.45f;    // axle to axle
    float wheelRadius = 0.33f;
    float seatHeight = 0.85f;
    float mass = 500.f;         // as ridden
    float maxSpeed = 160.f;     // km/h
    float acceleration = 1.f;
    float health = 200.f;
    std::vector<engine::Color> paints;
};

const std::vector<TwoWheelerModel>& TwoWheelerModels();

struct TwoWheelerMeshes {
    std::shared_ptr<engine::Mesh> body;   // white: painted by the material
    std::shared_ptr<engine::Mesh> frame;  // fixed dark and chrome parts
    std::shared_ptr<engine::Mesh> helm;   // handlebar, turning about its own up axis
    std::shared_ptr<engine::Mesh> wheel;  // axle along x
    std::shared_ptr<engine::Mesh> wreck;
};
TwoWheelerMeshes BuildTwoWheelerMeshes(const TwoWheelerModel& model);

struct TankMeshes {
    std::shared_ptr<engine::Mesh> hull, tracks, turret, barrel, roadWheel, wreck;
};
// The tank: hull 3.4 wide and 7 long on two tracks, a turret with a long barrel.
TankMeshes BuildTankMeshes();

struct HelicopterMeshes {
    std::shared_ptr<engine::Mesh> body, mainRotor, tailRotor, wreck;
};
HelicopterMeshes BuildHelicopterMeshes();

}  // namespace content::vehicles
