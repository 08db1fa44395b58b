/*
 * Links HUD widgets and named virtual buttons in both directions: InputButton polls a name each
 * frame and fires a UI click, while VirtualButton turns pointer events into a held name.
 */
#include "hud/InputButton.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace Game::GlobalComponent {

void InputButton::Update() {
    if (InputButtonName.empty() || !engine::Input::GetButtonDown(InputButtonName)) return;
    if (!button_) button_ = gameObject().GetComponent<engine::Button>();
    if (engine::Button* b = button_.Get()) b->onClick.Invoke();
}

}  // namespace Game::GlobalComponent

namespace {
// The widget's address is its source id, so its press, release and removal all carry the same one.
engine::Input::Source SourceOf(const void* widget) { return reinterpret_cast<engine::Input::Source>(widget); }
}  // namespace

void VirtualButton::OnPointerDown(engine::PointerEventData&) {
    engine::Input::SetButton(ButtonName, true, SourceOf(this));
}

void VirtualButton::OnPointerUp(engine::PointerEventData&) {
    engine::Input::SetButton(ButtonName, false, SourceOf(this));
}

void VirtualButton::OnDisable() {
    engine::Input::RemoveButton(ButtonName, SourceOf(this));
}
