#pragma once
// A value between a minimum and a maximum (optionally whole numbers) set by pressing or dragging
// along the slider; the fill rectangle grows with it and the handle follows.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UiEvent<float> onValueChanged;
    Weak<RectTransform> fillRect;
    Weak<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    bool WholeNumbers() const { return whole_; }
    // Changing the range or whole numbers re-clamps the value (and notifies when it moves).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);

    float Value() const { return value_; }
    // Clamped to the range and rounded when whole; fires onValueChanged when the value changes.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void Awake() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    int Axis() const;
    bool Reversed() const;

    float min_ = 0.f, max_ = 1.f, value_ = 0.f;
    bool whole_ = false;
};

}  // namespace engine
