#include "content/shell/HudControls.h"

#include "content/shell/ShellUi.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "hud/ControlPanel.h"
#include "hud/ControlsPanelManager.h"
#include "hud/MenuPanelManager.h"

#include <string>

namespace content::shell {

using engine::RectTransform;
using Game::GlobalComponent::ControlPanel;
using Game::GlobalComponent::ControlsType;

namespace {

template <typename P>
P* AddPanel(const std::string& name, RectTransform* parent, ControlsType type) {
    engine::Animator* animator = Panel(name, parent, {0, 0, 0, 0});
    auto* panel = animator->gameObject().AddComponent<P>();
    panel->ControlsType = type;
    return panel;
}

}  // namespace

void PlaceControlPanels(RectTransform* game) {
    RectTransform* controls = RectTransform::Create("Controls", game);
    controls->Stretch();
    auto* panels = controls->gameObject().AddComponent<MenuPanelManager>();

    auto* character = AddPanel<Game::GlobalComponent::SubPanelsController>("Character", controls, ControlsType::Character);
    RectTransform* characterRt = &RectTransform::Of(character->gameObject());
    for (const char* sub : {"OnGroundControls", "FlyControls"}) {
        RectTransform* rt = RectTransform::Create(sub, characterRt);
        rt->Stretch();
        character->ControlPanels.emplace_back(&rt->gameObject());
    }
    character->ControlPanels[1]->SetActive(false);
    panels->FirstOpen = character->GetPanelAnimator();

    const std::pair<const char*, ControlsType> vehicles[] = {
        {"Car", ControlsType::Car},   {"Moto", ControlsType::Moto},     {"Bike", ControlsType::Bike},
        {"Tank", ControlsType::Tank}, {"Copter", ControlsType::Copter}, {"Mech", ControlsType::Mech}};
    for (const auto& [name, type] : vehicles) AddPanel<ControlPanel>(name, controls, type)->gameObject().SetActive(false);

    controls->gameObject().AddComponent<Game::GlobalComponent::ControlsPanelManager>();
}

}  // namespace content::shell
