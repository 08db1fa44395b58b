#pragma once
// Pieces the vehicle template recipes share: child objects, drawn parts in the vehicles' vertex
// colours, the sensor volume, the smoke stages, the hulk and the controllers' sound sources.
#include "engine/math/Types.h"
#include "vehicles/VehicleStatus.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine
namespace Game::Vehicle {
class VehicleController;
}

namespace content::vehicles {

// Where the sensor volume of a vehicle with no body clearance starts above its base.
inline constexpr float kSourceLift = 0.2f;
inline constexpr const char* kVehicleExplosion = "VehicleExplosion";

std::vector<Game::Vehicle::VehicleStatus::Smoke> SmokeStages();
std::shared_ptr<engine::Material> VertexColoured();
engine::GameObject* Child(const std::string& name, engine::GameObject& parent, const engine::Vec3& local = engine::Vec3(0.f));
// The volume that sensors and drivers see a vehicle by.
void AddSource(engine::GameObject& root, float width, float bottom, float top, float length);
engine::MeshRenderer* Draw(engine::GameObject& go, std::shared_ptr<engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material = nullptr);
// A burnt-out hulk of any kind: a loose heavy body with one box and the wreck's look.
void BuildWreck(engine::GameObject& root, float mass, const engine::Vec3& size, const engine::Vec3& centre,
                std::shared_ptr<engine::Mesh> look);
// The looping engine source and the brake source of a driving controller.
void AddEngineSounds(engine::GameObject& root, Game::Vehicle::VehicleController& c, float volume);

}  // namespace content::vehicles
