#pragma once
// The vehicles' template recipes: every car model with its interior, the car controller, the
// motorcycles and bicycles with theirs, the helicopter with its controller, the tank with its
// controller and gun, smoke stages, wrecks and the vehicle explosion.
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace content::vehicles {

inline constexpr const char* kCarController = "CarController";
inline constexpr const char* kHelicopter = "Helicopter";
inline constexpr const char* kHelicopterController = "HelicopterController";
inline constexpr const char* kHelicopterGunController = "HelicopterGunController";
inline constexpr const char* kMotorcycleController = "MotorcycleController";
inline constexpr const char* kBikeController = "BikeController";
inline constexpr const char* kTank = "Tank";
inline constexpr const char* kTankController = "TankController";
inline constexpr const char* kTankGunController = "TankGunController";

// "Car_" + the model name.
std::string CarTemplateName(const std::string& model);
// The car template names, in model order.
std::vector<std::string> CarTemplateNames();
// "TwoWheeler_" + the model name (motorcycles and bicycles).
std::string TwoWheelerTemplateName(const std::string& model);

void RegisterVehicleTemplates();
// Builds the car of `model` on `root`, as its template does (for templates that add to a car);
// false for an unknown model.
bool BuildCar(engine::GameObject& root, const std::string& model);

}  // namespace content::vehicles
