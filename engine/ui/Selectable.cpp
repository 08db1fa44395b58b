/*
 * Derives one state from the hover and press flags, the widget's own switch and its canvas groups,
 * and colours the target graphic to match. Pointer events change the flags and re-tint at once,
 * while the per-frame update picks up changes made elsewhere.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::SetInteractable(bool v) {
    interactable_ = v;
    ApplyTint();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

Selectable::State Selectable::CurrentState() const {
    // The order sets the priority: disabled hides a press, and a press outranks hovering, so the
    // pressed look lasts until the button is released even if the pointer leaves.
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        // White clears a tint left from before the transition was switched off.
        g->SetTint(Vec4(1.f));
        return;
    }
    Vec4 c = colors.normalColor;
    switch (CurrentState()) {
        case State::Normal: c = colors.normalColor; break;
        case State::Highlighted: c = colors.highlightedColor; break;
        case State::Pressed: c = colors.pressedColor; break;
        case State::Disabled: c = colors.disabledColor; break;
    }
    // The multiplier scales alpha as well as colour.
    g->SetTint(c * colors.colorMultiplier);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyTint();
}
void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    pressed_ = true;
    ApplyTint();
}
void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    // Flags are cleared so that the widget does not come back still looking hovered or pressed.
    hovered_ = pressed_ = false;
    ApplyTint();
}

}  // namespace engine
