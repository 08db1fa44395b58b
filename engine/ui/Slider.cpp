/*
 * Keeps a clamped value and shows it by moving the anchors of the fill and handle rectangles.
 * Pointer input is turned into a fraction of the track, then into a value through the same setter
 * that code uses, so clamping, rounding and notification apply to both.
 */
#include "engine/ui/Slider.h"

#include "engine/math/Scalar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace engine {

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    // Set returns early when the value stays the same, yet its place in the range has moved: 5 in
    // 0..10 sits at 0.5, but at 0.25 once the maximum is 20.
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    whole_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // Ordering the limits here lets the minimum exceed the maximum.
    v = math::Clamp(v, std::min(min_, max_), std::max(min_, max_));
    return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    const float nv = ClampValue(v);
    if (nv == value_) return;
    value_ = nv;
    // The visuals are brought up to date before listeners run, so they see the new state.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const { return min_ == max_ ? 0.f : math::InverseLerp(min_, max_, value_); }

void Slider::SetNormalizedValue(float t) { SetValue(math::Lerp(min_, max_, t)); }

int Slider::Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
bool Slider::Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 amin(0.f), amax(1.f);
        // At t = 0.25 the fill spans 0..0.25 of its parent, or 0.75..1 when reversed; the other
        // axis is filled.
        if (Reversed())
            amin[axis] = 1.f - t;
        else
            amax[axis] = t;
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 amin(0.f), amax(1.f);
        // Equal anchors leave the handle's length along the axis to its size delta.
        amin[axis] = amax[axis] = Reversed() ? 1.f - t : t;
        handle->SetAnchors(amin, amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The track is the handle's parent when there is a handle, else the fill's parent.
    RectTransform* moved = handleRect ? handleRect.Get() : fillRect.Get();
    RectTransform* track = moved ? moved->ParentRect() : nullptr;
    if (!track) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, e.position, local)) return;
    const UiRect r = track->Rect();
    const int axis = Axis();
    if (r.size[axis] <= 0.f) return;
    // Local coordinates start at the track's pivot, so its min is subtracted: 50 on a track from
    // -100 to 100 gives 0.75, or 0.25 when reversed.
    float t = math::Clamp01((local[axis] - r.min[axis]) / r.size[axis]);
    if (Reversed()) t = 1.f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

}  // namespace engine
