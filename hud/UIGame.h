#pragma once
// The HUD root of the game scene. Instance: the one created last.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include "player/Multicast.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

class MenuPanelManager;

namespace Game::UI {

class UIGame : public engine::Behaviour {
public:
    engine::Weak<MenuPanelManager> PanelManager;
    engine::Weak<engine::Animator> PausePanel;
    // Raised when the pause panel opens and when the player leaves for the menu.
    Game::Character::Multicast<> OnPausePanelOpen;
    Game::Character::Multicast<> OnExitInMenu;
    // The cooldown read-outs of the three thrown powers.
    engine::Weak<engine::Text> netTimerText;
    engine::Weak<engine::Text> ballonTimerText;
    engine::Weak<engine::Text> bubbleTimerText;

    static UIGame* Instance() { return Slot().Get(); }

    // The game runs when its HUD comes up.
    void Awake() override;
    void Pause();
    void Resume();

private:
    static engine::Weak<UIGame>& Slot() {
        static engine::Weak<UIGame> slot;
        return slot;
    }
};

}  // namespace Game::UI
