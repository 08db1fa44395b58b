#pragma once
// Places the vehicles of the game scene, after its city: parked cars on the city's parking places
// (filled near the viewer as the sectors stream) and helicopters on open ground; and the player's
// vehicle access when the scene has none yet.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::vehicles {

void PlaceVehicles(engine::Scene& scene);

}  // namespace content::vehicles
