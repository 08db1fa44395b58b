/*
 * Caches a panel's animator and switches between sub-panels. The outgoing sub-panel is hidden and
 * closed before the incoming one is shown and opened, so widgets they share end in the state the
 * new one sets.
 */
#include "hud/ControlPanel.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"

namespace Game::GlobalComponent {

engine::Animator* ControlPanel::GetPanelAnimator() {
    if (!panelAnimator_) panelAnimator_ = gameObject().GetComponent<engine::Animator>();
    return panelAnimator_.Get();
}

void SubPanelsController::OnOpen(int index) {
    // Asking for the current index does nothing, so its OnOpen is not run again.
    if (index == currentPanelIndex || index < 0 || index >= static_cast<int>(ControlPanels.size())) return;
    if (engine::GameObject* current = ControlPanels[static_cast<size_t>(currentPanelIndex)].Get()) {
        current->SetActive(false);
        if (auto* panel = current->GetComponent<ControlPanel>()) panel->OnClose();
    }
    if (engine::GameObject* next = ControlPanels[static_cast<size_t>(index)].Get()) {
        next->SetActive(true);
        if (auto* panel = next->GetComponent<ControlPanel>()) panel->OnOpen();
    }
    // The index moves even if the new entry is empty; the next switch then has nothing to close.
    currentPanelIndex = index;
}

}  // namespace Game::GlobalComponent
