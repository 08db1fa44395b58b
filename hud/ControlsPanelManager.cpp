/*
 * Keeps one on-screen control panel active at a time, chosen by control kind. Awake indexes the
 * panels below this object and opens the starting one; SwitchPanel then moves between them through
 * the index and the remembered active panel. References to panels and managers are weak, so they
 * are checked again at each use.
 */
#include "hud/ControlsPanelManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "hud/ControlPanel.h"
#include "hud/MenuPanelManager.h"

#include <stdexcept>

namespace Game::GlobalComponent {

namespace {
engine::Weak<ControlsPanelManager>& Registered() {
    static engine::Weak<ControlsPanelManager> instance;
    return instance;
}
}  // namespace

ControlsPanelManager* ControlsPanelManager::Instance() {
    // Covers calls made before Awake has registered an instance; the result is null if the path
    // finds nothing.
    if (!Registered())
        if (engine::GameObject* go = engine::GameObject::Find("UI/Canvas/Game/Controls"))
            Registered() = go->GetComponent<ControlsPanelManager>();
    return Registered().Get();
}

void ControlsPanelManager::Awake() {
    if (!Registered()) Registered() = this;
    SetUpPanels();
    if (ControlPanel* start = StartPanel()) {
        activePanel_ = start;
        start->OnOpen();
    }
}

void ControlsPanelManager::OnDestroy() {
    // A second manager being destroyed must not clear the registration of the first.
    if (Registered().Get() == this) Registered().Reset();
}

MenuPanelManager* ControlsPanelManager::PanelManager() {
    if (!panelManager_) panelManager_ = gameObject().GetComponent<MenuPanelManager>();
    return panelManager_.Get();
}

void ControlsPanelManager::SetUpPanels() {
    panels_.clear();
    for (ControlPanel* panel : gameObject().GetComponentsInChildren<ControlPanel>(true)) {
        // Sub-panels are opened by their parent's index, so they must not claim a kind here.
        if (dynamic_cast<SubPanel*>(panel)) continue;
        // emplace keeps the first panel of a kind; later ones are only logged.
        if (!panels_.emplace(panel->ControlsType, panel).second)
            engine::Log::Error("A second control panel of one kind: {}", panel->gameObject().Name());
    }
}

// Follows FirstOpen through nested menu managers until an object carries a ControlPanel. It never
// returns null: a broken chain throws, out of Awake too.
ControlPanel* ControlsPanelManager::StartPanel() {
    MenuPanelManager* manager = PanelManager();
    engine::GameObject* last = &gameObject();
    while (manager) {
        engine::Animator* first = manager->FirstOpen.Get();
        if (!first) break;
        last = &first->gameObject();
        if (auto* panel = last->GetComponent<ControlPanel>()) return panel;
        manager = last->GetComponent<MenuPanelManager>();
    }
    engine::Log::Error("{} has no ControlPanel or MenuPanelManager", last->Name());
    throw std::invalid_argument("Can't find ControlPanel component or MenuPanelManager");
}

void ControlsPanelManager::SwitchPanel(ControlsType type) {
    auto it = panels_.find(type);
    if (it == panels_.end()) {
        // The caller is a vehicle or body start-up: it goes on with the current panel.
        engine::Log::Error("The HUD has no control panel for {}", static_cast<int>(type));
        return;
    }
    ControlPanel* panel = it->second.Get();
    if (!panel || panel == activePanel_.Get()) return;
    // Close runs before open so that, where both panels switch the same widget, the new panel's
    // state wins.
    if (ControlPanel* active = activePanel_.Get()) active->OnClose();
    if (MenuPanelManager* manager = PanelManager()) manager->OpenPanel(panel->GetPanelAnimator());
    panel->OnOpen();
    activePanel_ = panel;
}

void ControlsPanelManager::SwitchSubPanel(ControlsType type, int index) {
    SwitchPanel(type);
    // The cast yields null for a panel without sub-panels, and the index is then ignored.
    if (auto* sub = dynamic_cast<SubPanelsController*>(activePanel_.Get())) sub->OnOpen(index);
}

engine::Transform* ControlsPanelManager::GetControlPanel(ControlsType type) {
    // Indexes again, so panels added or removed since Awake are accounted for.
    SetUpPanels();
    auto it = panels_.find(type);
    ControlPanel* panel = it == panels_.end() ? nullptr : it->second.Get();
    return panel ? &panel->transform() : nullptr;
}

}  // namespace Game::GlobalComponent
