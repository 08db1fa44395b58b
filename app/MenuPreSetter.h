#pragma once
// Menu set-up when it is created: a pause carried over from the game ends here, and a return to
// the level list opens that panel first, once.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

class MenuPanelManager;
namespace engine {
class Animator;
}

class MenuPreSetter : public engine::Behaviour {
public:
    engine::Weak<MenuPanelManager> PanelManager;
    engine::Weak<engine::Animator> LevelsPanel;

    void Awake() override;
};
