#pragma once
// The mini-map in the HUD corner: its camera, the city picture and the player's icon.
namespace engine {
class RectTransform;
}

namespace content::shell {

void PlaceMiniMap(engine::RectTransform* game);

}  // namespace content::shell
