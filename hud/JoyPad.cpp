/*
 * Turns a pointer held on the widget into two named virtual axes. A press stores the pointer's id
 * and puts thumb and base under it; from then on Update polls that pointer, moves both widgets and
 * chooses between the drag and the stick value. ResetPad ends the hold, and every value reaches
 * the input system through Publish.
 */
#include "hud/JoyPad.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace {
engine::Input::Source SourceOf(const void* widget) { return reinterpret_cast<engine::Input::Source>(widget); }
engine::Vec2 Normalised(engine::Vec2 v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y);
    return l > 0.f ? v / l : engine::Vec2{0.f};
}
}  // namespace

// With range 100 and limit 0.2, a value of 15 gives 0, 60 gives (60 - 20) / 0.8 = 50 and -100
// gives -100. A limit of 1 would divide by zero, so it returns 0 early.
float JoyPad::ClampTwoSided(float value, float range, float limit) {
    if (limit >= 1.f || range <= 0.f || limit < 0.f) return 0.f;
    const float magnitude = std::clamp(std::abs(value) - range * limit, 0.f, (1.f - limit) * range) / (1.f - limit);
    return value < 0.f ? -magnitude : magnitude;
}

void JoyPad::Awake() {
    if (engine::RectTransform* t = Thumb.Get()) thumbStart_ = t->AnchoredPosition();
    if (engine::RectTransform* b = Base.Get()) baseStart_ = b->AnchoredPosition();
    onDownPosition_ = previousTouchPos_ = thumbStart_;
}

void JoyPad::OnEnable() {
    if (UseX()) engine::Input::RegisterAxis(HorizontalAxisName, SourceOf(this));
    if (UseY()) engine::Input::RegisterAxis(VerticalAxisName, SourceOf(this));
    // Divides the Look drag; the floor of 1 keeps that division valid. It is read only here, so a
    // new screen size counts from the next enable.
    maxScreenSide_ = static_cast<float>(std::max({engine::Screen::Width(), engine::Screen::Height(), 1}));
}

void JoyPad::OnDisable() {
    // Must come before the removal, because it still publishes zeros on both axes.
    ResetPad();
    if (UseX()) engine::Input::RemoveAxis(HorizontalAxisName, SourceOf(this));
    if (UseY()) engine::Input::RemoveAxis(VerticalAxisName, SourceOf(this));
}

// Gaining and losing focus both end the hold, so a release that happens while the application is
// away cannot leave an axis deflected.
void JoyPad::OnApplicationFocus(bool) { ResetPad(); }

void JoyPad::ResetPad() {
    if (engine::RectTransform* t = Thumb.Get()) t->SetAnchoredPosition(thumbStart_);
    if (engine::RectTransform* b = Base.Get()) b->SetAnchoredPosition(baseStart_);
    dragging_ = false;
    // Update stops publishing once dragging_ is false, so the zero has to be sent here.
    Publish({0.f, 0.f});
}

engine::Vec2 JoyPad::LocalPoint(engine::Vec2 screen) const {
    engine::Vec2 local{0.f};
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(engine::RectTransform::Of(gameObject()), screen,
                                                                      local);
    return local;
}

void JoyPad::OnPointerDown(engine::PointerEventData& e) {
    pointerId_ = e.pointerId;
    dragging_ = true;
    const engine::Vec2 p = LocalPoint(e.position);
    if (engine::RectTransform* t = Thumb.Get()) t->SetAnchoredPosition(p);
    if (engine::RectTransform* b = Base.Get()) b->SetAnchoredPosition(p);
    // Without this the first frame's drag would be measured from where the last touch ended.
    if (PadControlStyle != ControlStyle::Absolute) onDownPosition_ = previousTouchPos_ = e.position;
}

void JoyPad::OnPointerUp(engine::PointerEventData&) { ResetPad(); }

void JoyPad::Update() {
    if (!dragging_ || (!UseJoy && !UsePad)) return;
    const engine::PointerEventData* pointer = engine::EventSystem::Current().Pointer(pointerId_);
    if (!pointer) return;
    const engine::Vec2 screen = pointer->position;
    engine::RectTransform* thumb = Thumb.Get();
    engine::RectTransform* base = Base.Get();
    engine::Vec2 d{0.f};
    if (thumb && base) {
        const engine::Vec2 p = LocalPoint(screen);
        const engine::Vec2 basePos = base->AnchoredPosition();
        // An unused axis takes the base's coordinate, so the thumb cannot leave the base along it.
        const engine::Vec2 thumbPos{UseX() ? p.x : basePos.x, UseY() ? p.y : basePos.y};
        thumb->SetAnchoredPosition(thumbPos);
        d = thumbPos - basePos;
        // The base is dragged along, kept on the right-hand part of the screen.
        const float range = static_cast<float>(MovementRange);
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // Beyond the range the base follows at exactly that distance: with range 100, base x 0 and
        // thumb x 150, the base moves to 50.
        engine::Vec2 newBase = length > range ? thumbPos - d * (range / length) : basePos;
        const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
        // X is negative, counted from the right edge: 1000 wide with range 100 allows -900 to
        // -100. The inner min and max keep the lower bound from passing the upper one on a tiny
        // screen, which std::clamp requires.
        newBase.x = std::clamp(newBase.x, std::min(-(w - range), -range), -range);
        newBase.y = std::clamp(newBase.y, range, std::max(range, h - range));
        base->SetAnchoredPosition(newBase);
        // Measured again because the base may have moved. If the screen limits held it back, the
        // offset can still exceed the range, and ClampTwoSided caps it.
        d = thumbPos - newBase;
    }
    const float range = static_cast<float>(std::max(1, MovementRange));
    const engine::Vec2 stick{ClampTwoSided(d.x, range, JoySensitivityLimit) / range * JoySensitivity,
                             ClampTwoSided(d.y, range, JoySensitivityLimit) / range * JoySensitivity};
    engine::Vec2 value = stick;
    if (UsePad) {
        switch (PadControlStyle) {
            case ControlStyle::Look:
                // Proportional to finger speed: 192 pixels in a frame on a 1920 pixel side gives
                // 0.1.
                value = (screen - previousTouchPos_) / maxScreenSide_;
                break;
            case ControlStyle::Swipe:
                // Only the direction counts here; any movement has length 1.
                value = Normalised(screen - previousTouchPos_);
                break;
            default:
                value = Normalised(screen - onDownPosition_);
                break;
        }
        previousTouchPos_ = screen;
        // A finger that has not moved since the last frame gives exactly zero in Swipe and Look,
        // and the stick's deflection takes over.
        if (UseJoy && value == engine::Vec2{0.f}) value = stick;
    }
    Publish(value * Multipler);
}

void JoyPad::Publish(engine::Vec2 v) {
    if (UseX()) engine::Input::SetAxis(HorizontalAxisName, v.x, SourceOf(this));
    if (UseY()) engine::Input::SetAxis(VerticalAxisName, v.y, SourceOf(this));
}
