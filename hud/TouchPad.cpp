/*
 * Turns one held pointer into values on up to two input axes. OnEnable registers the axes,
 * OnPointerDown records the pointer and its start, Update publishes a value per frame while it is
 * held, and release publishes zero.
 */
#include "hud/TouchPad.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace {
engine::Input::Source SourceOf(const void* widget) { return reinterpret_cast<engine::Input::Source>(widget); }
engine::Vec2 Normalised(engine::Vec2 v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y);
    return l > 0.f ? v / l : engine::Vec2{0.f};
}
}  // namespace

void TouchPad::OnEnable() {
    if (UseX()) engine::Input::RegisterAxis(HorizontalAxisName, SourceOf(this));
    if (UseY()) engine::Input::RegisterAxis(VerticalAxisName, SourceOf(this));
    // The 1 keeps the divisor used by Look above zero.
    maxScreenSide_ = static_cast<float>(std::max({engine::Screen::Width(), engine::Screen::Height(), 1}));
}

void TouchPad::OnDisable() {
    dragging_ = false;
    if (UseX()) engine::Input::RemoveAxis(HorizontalAxisName, SourceOf(this));
    if (UseY()) engine::Input::RemoveAxis(VerticalAxisName, SourceOf(this));
}

void TouchPad::OnPointerDown(engine::PointerEventData& e) {
    dragging_ = true;
    pointerId_ = e.pointerId;
    lastInput_ = e.position;
    if (ControlType != ControlStyle::Absolute) onDownPosition_ = previousTouchPos_ = e.position;
}

void TouchPad::OnPointerUp(engine::PointerEventData&) {
    dragging_ = false;
    // Update stops publishing after release, so without this zero the last value would remain set.
    Publish({0.f, 0.f});
}

void TouchPad::Update() {
    if (!dragging_) return;
    // If the pointer is not found, its last known position is used.
    if (const engine::PointerEventData* p = engine::EventSystem::Current().Pointer(pointerId_)) lastInput_ = p->position;
    const engine::Vec2 pos = lastInput_;
    engine::Vec2 value{0.f};
    switch (ControlType) {
        case ControlStyle::Look:
            // A 96-pixel drag on a 1920-pixel side gives 0.05 before Sensitivity.
            value = (pos - previousTouchPos_) / maxScreenSide_;
            break;
        case ControlStyle::Swipe:
            value = Normalised(pos - previousTouchPos_);
            break;
        default:
            // Only direction counts, measured from the stored start: (30, 40) gives (0.6, 0.8),
            // and a finger resting there keeps giving it.
            value = Normalised(pos - onDownPosition_);
            break;
    }
    previousTouchPos_ = pos;
    Publish(value * Sensitivity);
}

void TouchPad::Publish(engine::Vec2 v) {
    if (UseX()) engine::Input::SetAxis(HorizontalAxisName, v.x, SourceOf(this));
    if (UseY()) engine::Input::SetAxis(VerticalAxisName, v.y, SourceOf(this));
}
