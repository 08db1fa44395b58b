#pragma once
// Places the player's persistent progress values and the level and upgrade managers.
namespace engine {
class Scene;
}

namespace content {

// Every scene with progress gets the progress values first (the first copy survives, later ones
// remove themselves); the game scene then gets the level manager and the upgrade manager.
void PlacePlayerManagers(engine::Scene& scene, bool gameScene);

}  // namespace content
