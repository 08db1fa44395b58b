#pragma once
// The device Back key (Escape, the gamepad's Back): exactly one button answers it, the one whose
// BackButton was enabled last.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class Button;
}

class BackButton : public engine::Behaviour {
public:
    static inline bool BackButtonsActive = true;
    static void ChangeBackButtonsStatus(bool active) { BackButtonsActive = active; }
    // The Escape key or the gamepad's Back button went down this frame.
    static bool BackPressed();
    // Enabled buttons in the order they were enabled.
    static const std::vector<engine::Weak<engine::Button>>& Buttons();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Button* GetButton();
    engine::Weak<engine::Button> button_;
};
