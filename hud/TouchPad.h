#pragma once
// The camera swipe area: while a pointer holds it, its movement is published on two axes (Look:
// the per-frame drag as a fraction of the larger screen side; a finger at rest reads 0).
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"

#include <string>

class TouchPad : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };
    enum class ControlStyle { Absolute = 0, Relative = 1, Swipe = 2, Look = 3 };

    AxisOption AxesToUse = AxisOption::Both;
    float Sensitivity = 1.f;
    ControlStyle ControlType = ControlStyle::Look;
    std::string HorizontalAxisName = "Horizontal";
    std::string VerticalAxisName = "Vertical";

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void Update() override;

    bool Dragging() const { return dragging_; }

private:
    bool UseX() const { return AxesToUse != AxisOption::OnlyVertical; }
    bool UseY() const { return AxesToUse != AxisOption::OnlyHorizontal; }
    void Publish(engine::Vec2 v);

    bool dragging_ = false;
    int pointerId_ = 0;
    engine::Vec2 onDownPosition_{0.f}, previousTouchPos_{0.f}, lastInput_{0.f};
    float maxScreenSide_ = 1.f;
};
