#include "hud/DangerIndicator.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Game::UI {

void DangerIndicator::Activate(const std::string& message) {
    if (IsActive) return;
    if (engine::Text* text = Text.Get()) text->text = message;
    if (engine::GameObject* panel = Panel.Get()) panel->SetActive(true);
    IsActive = true;
}

void DangerIndicator::Deactivate() {
    if (!IsActive) return;
    if (engine::GameObject* panel = Panel.Get()) panel->SetActive(false);
    IsActive = false;
}

}  // namespace Game::UI
