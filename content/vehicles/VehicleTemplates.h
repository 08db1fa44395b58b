#pragma once
// The vehicles' template recipes: every car model with its interior, the car controller, the
// helicopter with its controller, smoke stages, wrecks and the vehicle explosion.
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace content::vehicles {

inline constexpr const char* kCarController = "CarController";
inline constexpr const char* kHelicopter = "Helicopter";
inline constexpr const char* kHelicopterController = "HelicopterController";

// "Car_" + the model name.
std::string CarTemplateName(const std::string& model);
// The car template names, in model order.
std::vector<std::string> CarTemplateNames();

void RegisterVehicleTemplates();
// Builds the car of `model` on `root`, as its template does (for templates that add to a car);
// false for an unknown model.
bool BuildCar(engine::GameObject& root, const std::string& model);

}  // namespace content::vehicles
