#pragma once
// The traffic of the game scene: the traffic manager with the shipped road maps, and traffic
// lights with lamps and stop boxes on the city's signalled crossings.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::traffic {

// Templates and the demonstration scene of the traffic (start-up).
void RegisterTrafficContent();

// The look-ahead volumes of the drivers see cars, people, props and the stop boxes, not the
// ground under them; the stop boxes are seen by nothing else.
void SetTrafficLayerMatrix();

// Places the traffic for the city under `cityRoot` (the object carrying the CityMap).
void PlaceTraffic(engine::Scene& scene, engine::GameObject* cityRoot);

}  // namespace content::traffic
