#pragma once
// The movement stick: a floating (or static) stick whose thumb is held within MovementRange of its
// base; it publishes its two named axes while enabled, each component clamped on its own (so a
// diagonal reads (1, 1)) and mapped through the response curve.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventHandlers.h"

#include <functional>
#include <string>

namespace engine {
class RectTransform;
}

class Joystick : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

    bool DebugLog = false;
    int MovementRange = 100;
    engine::Weak<engine::RectTransform> Thumb;
    engine::Weak<engine::RectTransform> Base;
    bool StaticPosition = false;
    // Maps |value| in 0..1; linear by default.
    std::function<float(float)> InputModefaer;
    AxisOption axesToUse = AxisOption::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    // What the stick publishes for a thumb offset (widget units).
    engine::Vec2 ValueFor(engine::Vec2 offset) const;

private:
    bool UseX() const { return axesToUse != AxisOption::OnlyVertical; }
    bool UseY() const { return axesToUse != AxisOption::OnlyHorizontal; }
    void ResetPositions();
    void Publish(engine::Vec2 value);
    engine::Vec2 LocalPoint(const engine::PointerEventData& e) const;

    engine::Vec2 thumbStartPosition_{0.f};
    engine::Vec2 baseStartPosition_{0.f};
};
