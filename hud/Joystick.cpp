/*
 * Turns drags on the widget into two named virtual axes, driven by pointer events rather than by
 * polling. A press places the stick, each drag moves the thumb and publishes a value, and release,
 * end of drag, a focus change or disabling puts the stick back and publishes zero. The resting
 * positions are read once in Awake, before anything moves the widgets.
 */
#include "hud/Joystick.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "missions/GameManager.h"

#include <algorithm>
#include <cmath>

namespace {
engine::Input::Source SourceOf(const void* widget) { return reinterpret_cast<engine::Input::Source>(widget); }
}  // namespace

void Joystick::Awake() {
    if (engine::RectTransform* t = Thumb.Get()) thumbStartPosition_ = t->AnchoredPosition();
    if (engine::RectTransform* b = Base.Get()) baseStartPosition_ = b->AnchoredPosition();
}

void Joystick::OnEnable() {
    if (UseX()) engine::Input::RegisterAxis(horizontalAxisName, SourceOf(this));
    if (UseY()) engine::Input::RegisterAxis(verticalAxisName, SourceOf(this));
    ResetPositions();
}

void Joystick::OnDisable() {
    // Zero goes out while the axes are still registered; the removal below comes last.
    Publish({0.f, 0.f});
    ResetPositions();
    if (UseX()) engine::Input::RemoveAxis(horizontalAxisName, SourceOf(this));
    if (UseY()) engine::Input::RemoveAxis(verticalAxisName, SourceOf(this));
}

void Joystick::OnApplicationFocus(bool) {
    ResetPositions();
    Publish({0.f, 0.f});
}

void Joystick::ResetPositions() {
    if (engine::RectTransform* t = Thumb.Get()) t->SetAnchoredPosition(thumbStartPosition_);
    if (engine::RectTransform* b = Base.Get()) b->SetAnchoredPosition(baseStartPosition_);
}

engine::Vec2 Joystick::LocalPoint(const engine::PointerEventData& e) const {
    engine::Vec2 local{0.f};
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(engine::RectTransform::Of(gameObject()),
                                                                      e.position, local);
    return local;
}

void Joystick::OnPointerDown(engine::PointerEventData& e) {
    if (StaticPosition) {
        // A fixed base does not move to the finger, so a press off its centre already counts as a
        // deflection and is handled as a drag.
        OnDrag(e);
        return;
    }
    // Thumb and base land on the same point, so the offset is zero and nothing needs publishing
    // until the finger moves.
    const engine::Vec2 p = LocalPoint(e);
    if (engine::RectTransform* t = Thumb.Get()) t->SetAnchoredPosition(p);
    if (engine::RectTransform* b = Base.Get()) b->SetAnchoredPosition(p);
}

// With range 100, an offset of (150, -50) becomes (1, -0.5). The curve sees only the magnitude and
// the sign is put back afterwards, so a squaring curve would give (1, -0.25). An unused axis stays
// 0.
engine::Vec2 Joystick::ValueFor(engine::Vec2 d) const {
    // The floor of 1 keeps a zero range from dividing by zero.
    const float range = static_cast<float>(std::max(1, MovementRange));
    engine::Vec2 v{std::clamp(d.x, -range, range) / range, std::clamp(d.y, -range, range) / range};
    auto curve = [this](float x) {
        const float m = InputModefaer ? InputModefaer(std::abs(x)) : std::abs(x);
        return x < 0.f ? -m : m;
    };
    return {UseX() ? curve(v.x) : 0.f, UseY() ? curve(v.y) : 0.f};
}

void Joystick::OnDrag(engine::PointerEventData& e) {
    engine::RectTransform* thumb = Thumb.Get();
    engine::RectTransform* base = Base.Get();
    if (!thumb || !base) return;
    const engine::Vec2 basePos = base->AnchoredPosition();
    const engine::Vec2 p = LocalPoint(e);
    engine::Vec2 thumbPos{UseX() ? p.x : basePos.x, UseY() ? p.y : basePos.y};
    const engine::Vec2 d = thumbPos - basePos;
    const float range = static_cast<float>(MovementRange);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Shortens the offset to the range but keeps its direction: (300, 400) with range 100 has
    // length 500 and puts the thumb at (60, 80).
    if (length > range && length > 0.f) thumbPos = basePos + d * (range / length);
    thumb->SetAnchoredPosition(thumbPos);
    // Uses the offset from before the shortening, so that same drag publishes (1, 1) under the
    // linear curve, not (0.6, 0.8).
    const engine::Vec2 value = ValueFor(d);
    if (DebugLog && Game::Managers::GameManager::ShowDebugs)
        engine::Log::Info("{:.3f}, {:.3f} -> {:.3f}, {:.3f}", d.x / range, d.y / range, value.x, value.y);
    Publish(value);
}

void Joystick::OnPointerUp(engine::PointerEventData&) {
    ResetPositions();
    Publish({0.f, 0.f});
}

// Repeats what OnPointerUp does; when both events arrive, the second changes nothing.
void Joystick::OnEndDrag(engine::PointerEventData&) {
    ResetPositions();
    Publish({0.f, 0.f});
}

void Joystick::Publish(engine::Vec2 value) {
    if (UseX()) engine::Input::SetAxis(horizontalAxisName, value.x, SourceOf(this));
    if (UseY()) engine::Input::SetAxis(verticalAxisName, value.y, SourceOf(this));
}
