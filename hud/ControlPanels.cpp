/*
 * Switches the input widgets and exit buttons of the hero and vehicle panels as they open and
 * close. Widgets are enabled or disabled as components, while buttons are shown or hidden as whole
 * objects. Bike, mech and helicopter panels open with the exit button hidden and show it after
 * GetInAnimationLength through a deferred call, which closing cancels. Tank, mech and helicopter
 * panels also record themselves in Awake for lookup through Instance.
 */
#include "hud/CharacterControlPanel.h"
#include "hud/ControlButtonManager.h"
#include "hud/JoyPad.h"
#include "hud/Joystick.h"
#include "hud/TouchPad.h"
#include "hud/VehicleControlPanels.h"

#include "engine/scene/GameObject.h"

namespace Game::GlobalComponent {

namespace {
// An unset or destroyed widget is skipped, so a panel need not have every one.
template <typename T>
void Enable(const engine::Weak<T>& w, bool on) {
    if (T* t = w.Get()) t->SetEnabled(on);
}
void Show(const engine::Weak<engine::GameObject>& w, bool on) {
    if (engine::GameObject* go = w.Get()) go->SetActive(on);
}
}  // namespace

void HeroWidgets::Open() const {
    Enable(AimJoystick, false);
    Enable(RotatePad, true);
    Enable(MoveJoystick, true);
}

void HeroWidgets::Close() const {
    Enable(AimJoystick, false);
    Enable(RotatePad, false);
    Enable(MoveJoystick, false);
}

void CarControlPanel::SetWidgets(bool on) {
    // Widgets are searched for on each call, so no list of them has to be kept up to date.
    for (Joystick* j : gameObject().GetComponentsInChildren<Joystick>(true)) j->SetEnabled(on);
    for (JoyPad* p : gameObject().GetComponentsInChildren<JoyPad>(true)) p->SetEnabled(on);
}

void BikeControlPanel::OnOpen() {
    for (const auto& j : Joysticks) Enable(j, true);
    Enable(ButtonManager, true);
    Show(GetOutButton, false);
    // The callback holds its own weak reference and not the panel, so a button destroyed during
    // the wait is simply skipped.
    engine::Weak<engine::GameObject> button = GetOutButton;
    // Drops a call pending from an earlier opening, so the wait counts from the latest one: with a
    // length of 2, reopening at 1.5 shows the button at 3.5.
    CancelInvoke(kDeferredGetOut);
    Invoke(kDeferredGetOut, GetInAnimationLength, [button] { Show(button, true); });
}

void BikeControlPanel::OnClose() {
    // Cancelled before hiding, or the button could reappear on a closed panel.
    CancelInvoke(kDeferredGetOut);
    for (const auto& j : Joysticks) Enable(j, false);
    Enable(ButtonManager, false);
    Show(GetOutButton, false);
}

namespace {
// A weak slot does not keep the panel alive and reads as null once it is destroyed. A later Awake
// replaces the entry.
engine::Weak<TankControlPanel>& TankSlot() {
    static engine::Weak<TankControlPanel> slot;
    return slot;
}
engine::Weak<MechControlPanel>& MechSlot() {
    static engine::Weak<MechControlPanel> slot;
    return slot;
}
}  // namespace

TankControlPanel* TankControlPanel::Instance() {
    if (TankControlPanel* t = TankSlot().Get()) return t;
    // Throws instead of returning null, so callers must wait until the panel's Awake has run.
    throw std::runtime_error("TankControlPanel is not initialized");
}
void TankControlPanel::Awake() { TankSlot() = this; }

MechControlPanel* MechControlPanel::Instance() {
    if (MechControlPanel* m = MechSlot().Get()) return m;
    throw std::runtime_error("MechControlPanel is not initialized");
}
void MechControlPanel::Awake() { MechSlot() = this; }

void MechControlPanel::OnOpen() {
    Widgets.Open();
    Show(GetOutButton, false);
    engine::Weak<engine::GameObject> button = GetOutButton;
    CancelInvoke(BikeControlPanel::kDeferredGetOut);
    Invoke(BikeControlPanel::kDeferredGetOut, GetInAnimationLength, [button] { Show(button, true); });
}

void MechControlPanel::OnClose() {
    CancelInvoke(BikeControlPanel::kDeferredGetOut);
    Widgets.Close();
    Show(GetOutButton, false);
    // The side-rotation buttons are not part of opening; EnableToSideRotationButtons shows them on
    // request, and closing takes them away again.
    Show(RotateRight, false);
    Show(RotateLeft, false);
}

void MechControlPanel::EnableToSideRotationButtons() {
    Show(RotateRight, true);
    Show(RotateLeft, true);
}

}  // namespace Game::GlobalComponent

namespace Game::Vehicle {

namespace {
engine::Weak<HelicopterControlPanel>& HeliSlot() {
    static engine::Weak<HelicopterControlPanel> slot;
    return slot;
}
}  // namespace

// Unlike the tank and mech versions, this returns null when no panel is registered, so callers
// must check.
HelicopterControlPanel* HelicopterControlPanel::Instance() { return HeliSlot().Get(); }
void HelicopterControlPanel::Awake() { HeliSlot() = this; }

void HelicopterControlPanel::OnOpen() {
    Widgets.Open();
    if (engine::GameObject* b = GetOutButton.Get()) b->SetActive(false);
    engine::Weak<engine::GameObject> button = GetOutButton;
    // The same call id as the bike and mech panels use, so opening and closing must both name it
    // to reach the pending call.
    CancelInvoke(Game::GlobalComponent::BikeControlPanel::kDeferredGetOut);
    Invoke(Game::GlobalComponent::BikeControlPanel::kDeferredGetOut, GetInAnimationLength, [button] {
        if (engine::GameObject* b = button.Get()) b->SetActive(true);
    });
}

void HelicopterControlPanel::OnClose() {
    CancelInvoke(Game::GlobalComponent::BikeControlPanel::kDeferredGetOut);
    Widgets.Close();
    if (engine::GameObject* b = GetOutButton.Get()) b->SetActive(false);
}

}  // namespace Game::Vehicle
