/*
 * Keeps the detected flag in the profile and, when the menu starts without it, loads the scene set
 * on the LoadSceneController of the same object. PerformanceDetecting sets the flag once a level
 * is accepted.
 */
#include "app/PerformanceDetectingManager.h"

#include "app/LoadSceneController.h"
#include "core/BaseProfile.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "hud/MenuPanelManager.h"

namespace Game::GlobalComponent {

bool PerformanceDetectingManager::PerformanceDetected() {
    return core::BaseProfile::ResolveValue<bool>("PerformanceDetected", false);
}

void PerformanceDetectingManager::SetPerformanceDetected(bool detected) {
    core::BaseProfile::StoreValue(detected, "PerformanceDetected");
}

void PerformanceDetectingManager::Start() {
    if (PerformanceDetected()) return;
    if (MenuPanelManager* manager = PanelManager.Get()) {
        // The panel is hidden and also cleared as the first one, so the manager has none to open
        // while the load is pending.
        if (engine::Animator* first = manager->FirstOpen.Get()) first->gameObject().SetActive(false);
        manager->FirstOpen.Reset();
    }
    if (auto* loader = gameObject().GetComponent<LoadSceneController>()) loader->Load();
}

}  // namespace Game::GlobalComponent
