/*
 * Keeps each toggle's on/off value and the rule its group puts on it. Clicks and both setters end
 * in Toggle::Set, which stores the value, lets an active group correct it and turn the other
 * members off, then updates the graphic and fires the event last. Toggle and group hold each other
 * weakly, and membership changes through SetGroup and OnDestroy.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

namespace engine {

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(this);
    group_ = group;
    if (group) {
        group->Register(this);
        // Toggles start on, so one that joins while on turns off the members that were on before
        // it.
        if (isOn_) group->NotifyToggleOn(this, true);
    }
}

void Toggle::Set(bool on, bool notify) {
    const bool before = isOn_;
    // Stored before the group is asked, because AnyTogglesOn reads it. Switching off the only
    // toggle on finds none on, so the value returns to true, equals `before`, and no event fires.
    isOn_ = on;
    if (ToggleGroup* g = group_.Get(); g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // The last toggle on stays on unless the group allows none.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphic();
    if (before != isOn_ && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Weak<Toggle>& t) { return t && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Weak<Toggle>& t : toggles_)
        if (t && t->IsOn()) out.push_back(t.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool keep = allowSwitchOff;
    // Otherwise Set(false) would turn the last toggle on straight back on.
    allowSwitchOff = true;
    for (const Weak<Toggle>& t : std::vector<Weak<Toggle>>(toggles_))
        if (t) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Entries whose toggle no longer exists are dropped along the way.
    std::erase_if(toggles_, [t](const Weak<Toggle>& w) { return !w || w.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (const Weak<Toggle>& t : std::vector<Weak<Toggle>>(toggles_))
        if (t && t.Get() != on && t->IsOn()) {
            t->isOn_ = false;
            t->ShowGraphic();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

}  // namespace engine
