#pragma once
// A metro station's mark: its icon takes taps on the full map (a collider and a mark button) and
// is coloured by the ride being chosen.
#include "hud/MarkForMiniMap.h"

namespace Game::GlobalComponent {
class Metro;
}

namespace Game::MiniMap {

class MetroMarkForMiniMap : public MarkForMiniMap {
public:
    static constexpr float ColliderScaleRate = 2.f;

    engine::Weak<Game::GlobalComponent::Metro> MainMetro;
    // The metro map's blink scales the icon by this.
    float BlinkScale = 1.f;

    // The base icon and its mark button; taps reach it once the metro map has shown it.
    void DrawIcon() override;
    // The icon's collider for taps (made the first time the metro map shows, so the scene's
    // physics holds nothing of the metro until it is used).
    void EnableTaps();
    void LateUpdate() override;
    // While the player rides: a tap on the chosen station rides there, one on another chooses it.
    void MarckOnClick() override;

    void Select();
    void SetCurrent();
    void DisableSelected();
    void SetNormalSprite(const std::shared_ptr<engine::Texture>& sprite);
    void SetMetroSprite(const std::shared_ptr<engine::Texture>& sprite);
    engine::Color IconColor() const;
    void SetIconColor(const engine::Color& color);
};

}  // namespace Game::MiniMap
