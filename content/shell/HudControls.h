#pragma once
// The on-screen control panels of the HUD, one per control type, under "UI/Canvas/Game/Controls".
namespace engine {
class RectTransform;
}

namespace content::shell {

void PlaceControlPanels(engine::RectTransform* game);

}  // namespace content::shell
