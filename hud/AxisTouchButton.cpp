/*
 * Turns touch presses into a smoothly moving axis value. The pointer handlers only set the held_
 * and returning_ flags; Update does the moving, reading the current axis value and writing back a
 * slightly changed one. Buttons with the same axisName find each other on enabling, so that a
 * press on one can stop the other's return to 0.
 */
#include "hud/AxisTouchButton.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace {
// The pair publishes under one source, so both buttons move the same value.
engine::Input::Source SourceOf(const std::string& axis) {
    return static_cast<engine::Input::Source>(std::hash<std::string>{}("AxisTouchButton:" + axis));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target matters, since Update compares with 0 to end the return. At
    // speed 3 and dt 0.02 a step is 0.06, so 0.96 goes straight to 1.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace

void AxisTouchButton::OnEnable() {
    engine::Input::RegisterAxis(axisName, SourceOf(axisName));
    FindPair();
}

void AxisTouchButton::OnDisable() {
    // A button disabled while held starts idle when enabled again.
    held_ = returning_ = false;
    engine::Input::RemoveAxis(axisName, SourceOf(axisName));
}

void AxisTouchButton::FindPair() {
    for (AxisTouchButton* other : engine::World::Get().FindObjectsOfType<AxisTouchButton>())
        if (other != this && other->axisName == axisName) {
            pairedWith_ = other;
            // Linked both ways, so the button enabled first also learns of its partner.
            other->pairedWith_ = this;
        }
}

void AxisTouchButton::OnPointerDown(engine::PointerEventData&) {
    held_ = true;
    returning_ = false;
    // Otherwise the released partner would keep pulling the shared value to 0 against this press.
    if (AxisTouchButton* pair = pairedWith_.Get()) pair->returning_ = false;
}

void AxisTouchButton::OnPointerUp(engine::PointerEventData&) {
    held_ = false;
    returning_ = true;
}

// Every frame, not once per event: a held button reaches its value, a released one reaches 0.
void AxisTouchButton::Update() {
    if (!held_ && !returning_) return;
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    const float current = engine::Input::GetAxis(axisName);
    const float next = held_ ? MoveTowards(current, axisValue, responseSpeed * dt)
                             : MoveTowards(current, 0.f, returnToCentreSpeed * dt);
    engine::Input::SetAxis(axisName, next, SourceOf(axisName));
    if (!held_ && next == 0.f) returning_ = false;
}
