#pragma once
// The metro in the game scene: each station's map mark and its entry and exit cutscenes, the
// cutscene panel and the metro map over the HUD.
namespace engine {
class Animator;
class RectTransform;
}  // namespace engine

class MenuPanelManager;

namespace content::shell {

void PlaceMetro(engine::RectTransform* panels, MenuPanelManager* manager, engine::Animator* game);
// The scripted player's metro ride and the run summary's metro line.
void RegisterMetro();

}  // namespace content::shell
