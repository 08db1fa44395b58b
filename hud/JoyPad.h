#pragma once
// The aim pad: a swipe pad and a stick in one, held at the right-hand edge. While a pointer holds it
// the pad publishes its drag (by style) or, with the finger at rest, the stick's value through a
// dead zone.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventHandlers.h"

#include <string>

namespace engine {
class RectTransform;
}

class JoyPad : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };
    enum class ControlStyle { Absolute = 0, Relative = 1, Swipe = 2, Look = 3 };

    int MovementRange = 100;
    engine::Weak<engine::RectTransform> Thumb;
    engine::Weak<engine::RectTransform> Base;
    AxisOption AxesToUse = AxisOption::Both;
    std::string HorizontalAxisName = "Horizontal";
    std::string VerticalAxisName = "Vertical";
    ControlStyle PadControlStyle = ControlStyle::Swipe;
    bool UseJoy = true;
    float JoySensitivity = 1.f;
    // The dead zone as a fraction of the range.
    float JoySensitivityLimit = 0.f;
    float Multipler = 1.f;
    bool UsePad = true;

    // 0 within limit * range; reaches the range at |value| = range.
    static float ClampTwoSided(float value, float range, float limit);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void Update() override;
    // Puts thumb and base back where they started.
    void ResetPad();

private:
    bool UseX() const { return AxesToUse != AxisOption::OnlyVertical; }
    bool UseY() const { return AxesToUse != AxisOption::OnlyHorizontal; }
    void Publish(engine::Vec2 v);
    engine::Vec2 LocalPoint(engine::Vec2 screen) const;

    engine::Vec2 thumbStart_{0.f}, baseStart_{0.f};
    engine::Vec2 onDownPosition_{0.f}, previousTouchPos_{0.f};
    bool dragging_ = false;
    int pointerId_ = 0;
    float maxScreenSide_ = 1.f;
};
