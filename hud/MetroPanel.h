#pragma once
// The metro map: the full-screen map with every station marked, shown while the player chooses
// where to ride. The game pauses while it shows; the chosen station's icon blinks on real time.
#include "engine/math/Types.h"
#include "engine/render/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <memory>

namespace engine {
class Animator;
class Texture;
}  // namespace engine

namespace Game::MiniMap {
class MetroMarkForMiniMap;
}

class MenuPanelManager;

namespace Game::GlobalComponent {

class MetroManager;

class MetroPanel : public engine::Behaviour {
public:
    struct AnimationSetup {
        float Scale = 2.f;
        engine::Color StartColor{0.2f, 1.f, 0.2f, 1.f};
        engine::Color EndColor = engine::Color::White();
        float timePerFrame = 2.f;
    };

    // The station icons on the ordinary map and on the metro map.
    std::shared_ptr<engine::Texture> MenuMapSprite;
    std::shared_ptr<engine::Texture> MetroMapSprite;
    // The icon's size factor when not blinking.
    float NormalScale = 1.f;
    engine::Weak<engine::Animator> MetroPaneleAnimator;
    engine::Weak<MenuPanelManager> MenuManager;
    // The HUD's own panel, shown again when the map is closed without a ride.
    engine::Weak<engine::Animator> MainPanel;
    AnimationSetup AnimationSettings;

    static MetroPanel* Instance();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Opens the map through the HUD's panel manager; false for a dead player, who gets none.
    bool Open();
    // Back to the HUD when the map is still up.
    void Close();
    // The current station as current, the destination as selected, every other one plain.
    void CheckSelected();

    Game::MiniMap::MetroMarkForMiniMap* Blinking() const { return animatedMetro_.Get(); }

private:
    static engine::Weak<MetroPanel>& Slot();
    MetroManager* Manager();

    engine::Weak<MetroManager> manager_;
    engine::Weak<Game::MiniMap::MetroMarkForMiniMap> animatedMetro_;
    float timer_ = 0.f;
    bool used_ = false;
};

}  // namespace Game::GlobalComponent
