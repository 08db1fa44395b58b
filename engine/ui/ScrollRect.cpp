/*
 * Turns pointer drags and leftover velocity into the content's anchored position. Limits are
 * worked out in the viewport's local space: Bounds measures both rectangles there, and
 * CalculateOffset gives the correction that brings the content back to an edge. Beginning a drag
 * records the pointer and content positions, and dragging moves the content relative to that pair.
 * LateUpdate then glides or springs the content when no drag is on, samples velocity during one,
 * and reports a changed normalized position.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/math/Scalar.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace engine {
namespace {

// How far an elastic content follows a pull of `over` beyond its edge.
float RubberDelta(float over, float viewSize) {
    // The result grows with the pull but stays below viewSize: a pull of 100 in a view of 200
    // gives 200 * (1 - 1 / 1.275), about 43. It keeps the sign of over.
    return (1.f - 1.f / (std::abs(over) * 0.55f / viewSize + 1.f)) * viewSize * (over < 0 ? -1.f : 1.f);
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::Bounds(UiRect& contentBounds, UiRect& viewBounds) const {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    viewBounds = view ? view->Rect() : UiRect{};
    // With no content or no view both bounds are equal, so no offset arises and there is no range
    // to scroll.
    if (!c || !view) {
        contentBounds = viewBounds;
        return;
    }
    Vec2 lo(1e30f), hi(-1e30f);
    for (const Vec2& w : c->WorldCorners()) {
        const Vec2 p(view->transform().InverseTransformPoint(Vec3(w, 0.f)));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    contentBounds = UiRect::FromMinMax(lo, hi);
    // A content smaller than the view is treated as view-sized, placed by its pivot.
    for (int i = 0; i < 2; ++i) {
        const float excess = viewBounds.size[i] - contentBounds.size[i];
        if (excess > 0) {
            // With a view of 100, a content of 60 and a pivot of 0.5, the excess of 40 lowers min
            // by 20. Without this, a small content would always have an edge inside the view and
            // be pulled about.
            contentBounds.min[i] -= excess * c->Pivot()[i];
            contentBounds.size[i] = viewBounds.size[i];
        }
    }
}

Vec2 ScrollRect::CalculateOffset(const Vec2& delta) const {
    Vec2 offset(0.f);
    if (movementType == MovementType::Unrestricted) return offset;
    UiRect cb, vb;
    Bounds(cb, vb);
    const Vec2 lo = cb.min + delta, hi = cb.Max() + delta;
    const bool axes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axes[i]) continue;
        // A gap at the lower edge is dealt with first. For a view of 0..100 and a content of
        // -50..150, a delta of 60 puts the lower edge at 10, so the offset is -10.
        if (lo[i] > vb.min[i])
            offset[i] = vb.min[i] - lo[i];
        else if (hi[i] < vb.Max()[i])
            offset[i] = vb.Max()[i] - hi[i];
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    // A locked axis keeps its present value, so callers can work out both axes freely.
    if (!horizontal) p.x = c->AnchoredPosition().x;
    if (!vertical) p.y = c->AnchoredPosition().y;
    c->SetAnchoredPosition(p);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vec2(0.f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !content) return;
    RectTransform* view = View();
    // From the press, so the content keeps up with the finger across the drag threshold.
    if (!view || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.pressPosition, pointerStart_))
        return;
    contentStart_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !content) return;
    Vec2 local;
    RectTransform* view = View();
    if (!view || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, local)) return;
    // Measured from the start of the drag rather than the last event, so elastic damping does not
    // build up from one event to the next.
    Vec2 position = contentStart_ + (local - pointerStart_);
    // CalculateOffset measures the content where it is now, so it needs the step from there, not
    // the whole drag.
    const Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    if (movementType == MovementType::Clamped) {
        position += offset;
    } else if (movementType == MovementType::Elastic) {
        position += offset;
        UiRect cb, vb;
        Bounds(cb, vb);
        // The offset has put the content on its edge; subtracting the damped part lets it out
        // again by less than the pointer moved.
        for (int i = 0; i < 2; ++i)
            if (offset[i] != 0.f) position[i] -= RubberDelta(offset[i], vb.size[i]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = static_cast<float>(Time::UnscaledDeltaTime());
    const Vec2 offset = CalculateOffset(Vec2(0.f));
    if (!dragging_ && (offset != Vec2(0.f) || velocity_ != Vec2(0.f)) && dt > 0.f) {
        Vec2 position = c->AnchoredPosition();
        for (int i = 0; i < 2; ++i) {
            // The spring overrides inertia on an axis that is past its edge; the other axis can
            // still glide.
            if (movementType == MovementType::Elastic && offset[i] != 0.f) {
                float v = velocity_[i];
                position[i] = math::SmoothDamp(position[i], position[i] + offset[i], v, elasticity, math::Infinity, dt);
                if (std::abs(v) < 1.f) v = 0.f;
                velocity_[i] = v;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, two
                // half-second steps keep as much as one full second.
                velocity_[i] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[i]) < 1.f) velocity_[i] = 0.f;
                position[i] += velocity_[i] * dt;
            } else {
                velocity_[i] = 0.f;
            }
        }
        // Only the end of the step is corrected, so a fast glide stops on the edge.
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.f) {
        const Vec2 newVelocity = (c->AnchoredPosition() - prevPosition_) / dt;
        // Blending smooths uneven pointer movement: a dt of 0.02 takes a fifth of the new
        // velocity. The result is what carries on after release.
        velocity_ = glm::mix(velocity_, newVelocity, std::min(dt * 10.f, 1.f));
    }
    prevPosition_ = c->AnchoredPosition();
    const Vec2 n = NormalizedPosition();
    if (n != lastNormalized_) {
        lastNormalized_ = n;
        onValueChanged.Invoke(n);
    }
}

Vec2 ScrollRect::NormalizedPosition() const {
    UiRect cb, vb;
    Bounds(cb, vb);
    Vec2 n(0.f);
    for (int i = 0; i < 2; ++i) {
        const float range = cb.size[i] - vb.size[i];
        if (range <= 0.f) {
            n[i] = vb.min[i] > cb.min[i] ? 1.f : 0.f;
            continue;
        }
        n[i] = (vb.min[i] - cb.min[i]) / range;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(const Vec2& p) {
    RectTransform* c = content.Get();
    if (!c) return;
    UiRect cb, vb;
    Bounds(cb, vb);
    Vec2 pos = c->AnchoredPosition();
    for (int i = 0; i < 2; ++i) {
        const float range = cb.size[i] - vb.size[i];
        // For a view starting at 0, a range of 200 and p of 0.5, the content's lower edge must lie
        // at -100.
        const float wantMin = vb.min[i] - p[i] * range;
        pos[i] += wantMin - cb.min[i];
    }
    SetContentAnchoredPosition(pos);
}

}  // namespace engine
