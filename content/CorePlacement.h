#pragma once
// Places the core framework's scene managers in a scene being built.
namespace engine {
class GameObject;
class Scene;
}

namespace content {

// Every scene gets the main-thread queue (the first one survives, later copies remove
// themselves); the game scene also gets the object pool, the game-wide switches, the faction service and the
// help offers.
void PlaceCoreManagers(engine::Scene& scene, bool gameScene);

// The sector stash over the city's streamed objects (props below the city root, spawn points).
void PlaceStash(engine::GameObject* cityRoot);

}  // namespace content
