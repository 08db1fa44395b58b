#pragma once
// One upgrade button: buys its stat's next level and shows the spent level; dimmed while no
// level can be bought.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "player/PanelsList.h"
#include "player/StatsList.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

namespace Game::Character::Stats {

class UpgradeElement : public engine::Behaviour {
public:
    static constexpr float DimmedAlpha = 0.3f;

    PanelsList panel = PanelsList::none;
    StatsList stat = StatsList::none;
    // The widgets it drives, when placed: the button's image and the spent-level bar.
    engine::Weak<engine::Image> ButtonImage;
    engine::Weak<engine::Slider> progressBar;

    void Start() override;
    void OnEnable() override;

    // The button actions.
    void Upgrade();
    void SwitchButton();

    bool IsCanRaise() const;
    // What the button shows: the spent level on its progress bar and its image's opacity.
    int ShownLevel() const { return shownLevel; }
    float ButtonAlpha() const { return buttonAlpha; }
    void ShowLevel(int level);

private:
    void UpdateImage();

    int shownLevel = 0;
    float buttonAlpha = 1.f;
};

}  // namespace Game::Character::Stats
