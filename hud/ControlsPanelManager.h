#pragma once
// Holds the on-screen control panels by kind and shows one at a time. Instance: the registered
// manager, else the one on "UI/Canvas/Game/Controls".
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "hud/ControlsType.h"

#include <map>

class MenuPanelManager;

namespace engine {
class Transform;
}

namespace Game::GlobalComponent {

class ControlPanel;

class ControlsPanelManager : public engine::Behaviour {
public:
    static ControlsPanelManager* Instance();

    // Registers, collects the panels and opens the start panel of its panel manager's chain.
    void Awake() override;
    void OnDestroy() override;

    void SetUpPanels();
    // Logs and keeps the current panel when the HUD has none of that kind; nothing when it is
    // already active.
    void SwitchPanel(ControlsType type);
    void SwitchSubPanel(ControlsType type, int index);
    engine::Transform* GetControlPanel(ControlsType type);
    ControlPanel* ActivePanel() const { return activePanel_.Get(); }

private:
    ControlPanel* StartPanel();
    MenuPanelManager* PanelManager();

    engine::Weak<ControlPanel> activePanel_;
    std::map<ControlsType, engine::Weak<ControlPanel>> panels_;
    engine::Weak<MenuPanelManager> panelManager_;
};

}  // namespace Game::GlobalComponent
