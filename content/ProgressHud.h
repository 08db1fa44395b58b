#pragma once
// Places the game scene's progress HUD: the level bar, the stamina bar and the upgrade screen.
namespace engine {
class Scene;
}

namespace content {

// Needs the progress values and the level and upgrade managers placed first.
void PlaceProgressHud(engine::Scene& scene);

}  // namespace content
