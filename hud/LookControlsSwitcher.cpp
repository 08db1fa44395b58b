/*
 * Swaps two look widgets for the length of a press: the touch pad goes off, the aim pad comes on
 * and the listed buttons are held. Release undoes all of it, whether the cause is pointer-up,
 * disabling or a focus change.
 */
#include "hud/LookControlsSwitcher.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "hud/JoyPad.h"
#include "hud/TouchPad.h"

namespace {
engine::Input::Source SourceOf(const void* widget) { return reinterpret_cast<engine::Input::Source>(widget); }
}  // namespace

void LookControlsSwitcher::Awake() {
    if (!Pad)
        if (engine::Transform* parent = transform().Parent()) Pad = parent->gameObject().GetComponentInChildren<TouchPad>(true);
    if (!AimPad) AimPad = gameObject().GetComponent<JoyPad>();
    if (!Pad) engine::Log::Error("Can't find TouchPad");
    if (!AimPad) engine::Log::Error("Can't find JoyPad");
    // Both pads are needed for the swap, so the component turns itself off without them.
    if (!Pad || !AimPad) SetEnabled(false);
}

void LookControlsSwitcher::OnEnable() {
    if (JoyPad* aim = AimPad.Get()) aim->ResetPad();
}

void LookControlsSwitcher::OnDisable() { Release(nullptr); }

void LookControlsSwitcher::OnApplicationFocus(bool) {
    Release(nullptr);
    if (JoyPad* aim = AimPad.Get()) aim->ResetPad();
}

void LookControlsSwitcher::OnPointerDown(engine::PointerEventData& e) {
    TouchPad* pad = Pad.Get();
    JoyPad* aim = AimPad.Get();
    if (!pad || !aim) return;
    pressed_ = true;
    pad->SetEnabled(false);
    aim->SetEnabled(true);
    // The aim pad gets the same press by hand, after it is enabled and its axes are registered.
    aim->OnPointerDown(e);
    for (const std::string& name : InputButtons) engine::Input::SetButton(name, true, SourceOf(this));
}

void LookControlsSwitcher::OnPointerUp(engine::PointerEventData& e) { Release(&e); }

// The event is null when no pointer-up caused the release; disabling the aim pad then resets it.
// Without a press nothing happens, so repeated calls are harmless.
void LookControlsSwitcher::Release(engine::PointerEventData* e) {
    if (!pressed_) return;
    pressed_ = false;
    if (JoyPad* aim = AimPad.Get()) {
        if (e) aim->OnPointerUp(*e);
        aim->SetEnabled(false);
    }
    if (TouchPad* pad = Pad.Get()) pad->SetEnabled(true);
    for (const std::string& name : InputButtons) engine::Input::SetButton(name, false, SourceOf(this));
}
