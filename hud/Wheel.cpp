/*
 * Turns pointer drags around a wheel image into a steering value on a named input axis. Presses
 * and drags pass through OnDrag, which adds small changes of the pointer's angle to
 * currWheelAngle_. After release, FixedUpdate eases that angle back to zero, and it also applies
 * the angle to the image. Both paths send the new value through Publish, with the component's own
 * address as the axis source.
 */
#include "hud/Wheel.h"

#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {
engine::Input::Source SourceOf(const void* widget) { return reinterpret_cast<engine::Input::Source>(widget); }
}  // namespace

void Wheel::Awake() {
    if (engine::RectTransform* w = WheelImage.Get()) wheelStartPos_ = w->AnchoredPosition();
}

void Wheel::OnEnable() {
    engine::Input::RegisterAxis(horizontalAxisName, SourceOf(this));
    isSteering_ = false;
}

void Wheel::OnDisable() {
    engine::Input::RemoveAxis(horizontalAxisName, SourceOf(this));
}

engine::Vec2 Wheel::CentreOnScreen() const {
    engine::RectTransform* w = WheelImage.Get();
    return w ? w->ScreenRect().Center() : engine::RectTransform::Of(const_cast<Wheel*>(this)->gameObject()).ScreenRect().Center();
}

void Wheel::OnPointerDown(engine::PointerEventData& e) {
    isSteering_ = true;
    firstDrag_ = true;
    // The press stores the reference angle; inside the dead radius firstDrag_ stays set, so the
    // first drag outside stores it.
    OnDrag(e);
}

void Wheel::OnDrag(engine::PointerEventData& e) {
    if (!isSteering_) return;
    const engine::Vec2 d = e.position - CentreOnScreen();
    // At the centre the direction is undefined: such points change nothing.
    if (d.x * d.x + d.y * d.y < CentreDeadRadius * CentreDeadRadius) return;
    // Clockwise is positive, as the wheel turns to the right.
    const float a = -std::atan2(d.y, d.x) * 57.29578f;
    if (firstDrag_) {
        firstDrag_ = false;
        angleOld_ = a;
        return;
    }
    float step = a - angleOld_;
    // atan2 wraps at 180 degrees: going from 179 to -179 gives -358, which becomes a step of 2.
    if (step > 180.f) step -= 360.f;
    if (step < -180.f) step += 360.f;
    angleOld_ = a;
    // angleOld_ is already updated, so a jump is dropped once and the next drag measures from the
    // new place.
    if (std::abs(step) > 90.f) return;
    currWheelAngle_ = std::clamp(currWheelAngle_ + step, -MaxMinRotationAngle, MaxMinRotationAngle);
    Publish();
}

void Wheel::OnPointerUp(engine::PointerEventData&) {
    isSteering_ = false;
    if (engine::RectTransform* w = WheelImage.Get()) w->SetAnchoredPosition(wheelStartPos_);
}

void Wheel::FixedUpdate() {
    if (!isSteering_ && currWheelAngle_ != 0.f) {
        // With a step of 0.02 s and a smoothness of 1, t is 0.02 and 100 degrees becomes 98; the
        // cap at 1 prevents overshooting zero.
        const float t = std::clamp(static_cast<float>(engine::Time::FixedDeltaTime()) * WheelMoveSmoothness, 0.f, 1.f);
        currWheelAngle_ += (0.f - currWheelAngle_) * t;
        if (std::abs(currWheelAngle_) < 0.01f) currWheelAngle_ = 0.f;
        Publish();
    }
    if (engine::RectTransform* w = WheelImage.Get())
        w->transform().SetLocalRotation(engine::math::Euler(0.f, 0.f, -currWheelAngle_));
}

void Wheel::Publish() {
    engine::Input::SetAxis(horizontalAxisName, currWheelAngle_ / MaxMinRotationAngle, SourceOf(this));
}
