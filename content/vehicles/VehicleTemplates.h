#pragma once
// The vehicles' template recipes: every car model with its interior, the car controller, the
// helicopter with its controller, smoke stages, wrecks and the vehicle explosion.
#include <string>
#include <vector>

namespace content::vehicles {

inline constexpr const char* kCarController = "CarController";
inline constexpr const char* kHelicopter = "Helicopter";
inline constexpr const char* kHelicopterController = "HelicopterController";

// "Car_" + the model name.
std::string CarTemplateName(const std::string& model);
// The car template names, in model order.
std::vector<std::string> CarTemplateNames();

void RegisterVehicleTemplates();

}  // namespace content::vehicles
