#pragma once
// The steering wheel: turning the touch around the wheel's centre turns it up to ±540°, published
// as -1..1 on its axis; released, it eases back to straight in the physics steps.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventHandlers.h"

#include <string>

namespace engine {
class RectTransform;
}

class Wheel : public engine::Behaviour,
              public engine::IPointerDownHandler,
              public engine::IPointerUpHandler,
              public engine::IDragHandler {
public:
    int MovementRange = 100;
    engine::Weak<engine::RectTransform> WheelImage;
    float MaxMinRotationAngle = 540.f;
    float WheelMoveSmoothness = 1.f;
    std::string horizontalAxisName = "Horizontal";
    // Touches nearer the centre than this (pixels) carry no direction and are ignored.
    float CentreDeadRadius = 4.f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void FixedUpdate() override;

    float Angle() const { return currWheelAngle_; }

private:
    engine::Vec2 CentreOnScreen() const;
    void Publish();

    engine::Vec2 wheelStartPos_{0.f};
    bool isSteering_ = false;
    bool firstDrag_ = true;
    float currWheelAngle_ = 0.f;
    float angleOld_ = 0.f;
};
