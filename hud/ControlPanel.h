#pragma once
// An on-screen control panel, shown for one kind of control.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "hud/ControlsType.h"

#include <vector>

namespace engine {
class Animator;
}

namespace Game::GlobalComponent {

class ControlPanel : public engine::Behaviour {
public:
    Game::GlobalComponent::ControlsType ControlsType = Game::GlobalComponent::ControlsType::None;

    // The panel's animator on its own object, found on first use.
    engine::Animator* GetPanelAnimator();
    Game::GlobalComponent::ControlsType GetPanelType() const { return ControlsType; }

    virtual void OnOpen() {}
    virtual void OnClose() {}

private:
    engine::Weak<engine::Animator> panelAnimator_;
};

// A panel that lives inside a sub-panel switcher; not a panel of the manager itself.
class SubPanel : public ControlPanel {};

// A panel made of sub-panels, one shown at a time.
class SubPanelsController : public ControlPanel {
public:
    std::vector<engine::Weak<engine::GameObject>> ControlPanels;
    int IndexForFirstPanel = 0;
    int currentPanelIndex = 0;

    using ControlPanel::OnOpen;
    // Shows sub-panel `index` instead of the current one.
    void OnOpen(int index);
};

}  // namespace Game::GlobalComponent
