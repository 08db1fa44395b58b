#pragma once
// One open full-screen panel per manager; a panel is an object with an animator whose bool
// "Open" plays its open and closed states.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <string>

namespace engine {
class Animator;
}

class MenuPanelManager : public engine::Behaviour {
public:
    static constexpr const char* AnimKey = "Open";

    engine::Weak<engine::Animator> FirstOpen;

    void Start() override;
    // Closes and hides the current panel and opens the given one; nothing when it is current.
    void OpenPanel(engine::Animator* panelAnimator);
    // As OpenPanel, also for the current panel.
    void SwitchPanel(engine::Animator* panelAnimator);
    engine::Animator* GetCurrentPanel() const { return currentPanelAnimator_.Get(); }
    // Clears the progress; the settings stay.
    void ResetSaves();
    // Ends the main loop.
    void ExitApplication();
    // Opens the privacy-policy page.
    void PrivacyPolicy();

    std::string PrivacyPolicyUrl;

private:
    void Show(engine::Animator* panelAnimator);

    engine::Weak<engine::Animator> currentPanelAnimator_;
};
