#pragma once
// Swaps the HUD for the cutscene panel while a cutscene plays. Instance: the one created last.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Animator;
}

class MenuPanelManager;

class CutscenePanel : public engine::Behaviour {
public:
    engine::Weak<engine::Animator> CutsceneAnimator;
    engine::Weak<engine::Animator> mainAnimator;
    engine::Weak<MenuPanelManager> MenuManager;

    static CutscenePanel* Instance() { return Slot().Get(); }

    void Awake() override { Slot() = this; }
    void Open();
    void Close();

private:
    static engine::Weak<CutscenePanel>& Slot() {
        static engine::Weak<CutscenePanel> slot;
        return slot;
    }
};
