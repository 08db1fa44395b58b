/*
 * Keeps a shared list of enabled buttons in which the last entry owns the Back key. OnEnable
 * appends, OnDisable removes, and each component's Update checks whether its own button is last
 * before invoking the click. The list and the answered frame are shared by all instances.
 */
#include "hud/BackButton.h"

#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

#include <algorithm>

namespace {
// One press is answered once, even when the answer enables another Back button this frame.
int64_t g_answeredFrame = -1;

std::vector<engine::Weak<engine::Button>>& List() {
    static std::vector<engine::Weak<engine::Button>> buttons;
    return buttons;
}
}  // namespace

const std::vector<engine::Weak<engine::Button>>& BackButton::Buttons() {
    // Destroyed buttons are dropped first, so a dead entry at the end can't block the live one
    // before it.
    std::erase_if(List(), [](const auto& b) { return !b; });
    return List();
}

bool BackButton::BackPressed() {
    return engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
           engine::Input::GetGamepadButtonDown(engine::GamepadButton::Back);
}

engine::Button* BackButton::GetButton() {
    if (!button_) button_ = gameObject().GetComponent<engine::Button>();
    return button_.Get();
}

void BackButton::OnEnable() {
    engine::Button* b = GetButton();
    if (!b) return;
    auto& list = List();
    // A button already listed keeps its place instead of moving to the end.
    if (std::none_of(list.begin(), list.end(), [b](const auto& w) { return w.Get() == b; })) list.emplace_back(b);
}

void BackButton::OnDisable() {
    engine::Button* b = GetButton();
    std::erase_if(List(), [b](const auto& w) { return !w || w.Get() == b; });
}

void BackButton::Update() {
    if (!BackButtonsActive) return;
    engine::Button* b = GetButton();
    if (!b || !BackPressed()) return;
    const auto& list = Buttons();
    if (list.empty() || list.back().Get() != b || g_answeredFrame == engine::Time::FrameCount()) return;
    // Recorded before the click, because the handler may change which button is last; a later
    // Update in this frame then finds the press used up.
    g_answeredFrame = engine::Time::FrameCount();
    b->onClick.Invoke();
}
