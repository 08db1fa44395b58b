#pragma once
// A scroll view: content dragged inside a viewport, horizontally and/or vertically, with inertia
// after release and either no limit, an elastic pull back or hard clamping at the content's edges.
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Weak<RectTransform> content;
    Weak<RectTransform> viewport;  // none: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    UiEvent<Vec2> onValueChanged;     // the normalized position

    const Vec2& Velocity() const { return velocity_; }
    void SetVelocity(const Vec2& v) { velocity_ = v; }
    // 0..1 per axis: (0, 0) shows the content's lower left, (1, 1) its upper right.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(const Vec2& p);
    void StopMovement() { velocity_ = Vec2(0.f); }
    bool Dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;

private:
    RectTransform* View() const;
    // Content bounds and view bounds in the viewport's local space.
    void Bounds(UiRect& contentBounds, UiRect& viewBounds) const;
    // What moving the content by `delta` would need to stay inside the view.
    Vec2 CalculateOffset(const Vec2& delta) const;
    void SetContentAnchoredPosition(Vec2 p);

    Vec2 velocity_{0.f};
    Vec2 pointerStart_{0.f};
    Vec2 contentStart_{0.f};
    Vec2 prevPosition_{0.f};
    Vec2 lastNormalized_{-1.f};
    bool dragging_ = false;
};

}  // namespace engine
