#pragma once
// The rectangle of a UI object inside its parent's rectangle: anchors (fractions of the parent),
// pivot (fraction of itself), anchored position (pivot offset from the anchor point) and size
// delta (size beyond the anchors' span). Rotation and scale are the object's Transform; the pivot
// point is written to the Transform's local position, so world placement follows the hierarchy.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/TransformWatch.h"
#include "engine/ui/UiRect.h"

#include <array>
#include <string>

namespace engine {

class GameObject;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() { moved_.owner = this; }

    // A new UI object under `parent` (keeping local values) with a rectangle.
    static RectTransform* Create(const std::string& name, RectTransform* parent = nullptr);
    // The object's rectangle, added when it has none.
    static RectTransform& Of(GameObject& go);

    const Vec2& AnchorMin() const { return anchorMin_; }
    const Vec2& AnchorMax() const { return anchorMax_; }
    const Vec2& Pivot() const { return pivot_; }
    const Vec2& AnchoredPosition() const { return anchoredPosition_; }
    const Vec2& SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(const Vec2& v);
    void SetAnchorMax(const Vec2& v);
    void SetAnchors(const Vec2& min, const Vec2& max);
    void SetPivot(const Vec2& v);
    void SetAnchoredPosition(const Vec2& v);
    void SetSizeDelta(const Vec2& v);
    // Edges relative to the anchor corners (lower left and upper right).
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(const Vec2& v);
    void SetOffsetMax(const Vec2& v);
    // Anchors 0..1 and zero offsets: fills the parent.
    void Stretch();
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in this object's local space (origin at the pivot).
    UiRect Rect() const;
    Vec2 Size() const { return Rect().size; }
    // The pivot point in the parent's local space.
    Vec2 LocalPivotPosition() const;
    // Corners in world (screen) space: lower left, upper left, upper right, lower right.
    std::array<Vec2, 4> WorldCorners() const;
    // The axis-aligned bounds of the world corners.
    UiRect ScreenRect() const;

    RectTransform* ParentRect() const;

    // Writes the pivot point into the Transform, here and below where active (after a parent's
    // size changed or a re-parenting).
    void Apply();
    // Apply for the frame's layout pass: only rectangles whose inputs changed since they were
    // last laid out (their values, their parent's rectangle, their transform) are worked out.
    void ApplyChanges();

    void Awake() override;
    // The frame's layout passes over hidden objects: one that shows again is placed at once.
    void OnEnable() override { Apply(); }

private:
    friend class Canvas;
    // Told when the transform, or one above it, changes (a move, a re-parenting).
    class Moved final : public TransformWatch {
    public:
        RectTransform* owner = nullptr;

    protected:
        void OnTransformStale() override { owner->TransformMoved(); }
    };
    void Changed();
    void TransformMoved();
    // Tells the parents of every rectangle moved since the last pass that a rectangle below
    // them needs laying out.
    static void TakeMoved();
    // Apply, given the parent's rectangle (none for a root).
    void ApplyWithin(const UiRect* parentRect);
    void ApplyToChildren(const UiRect* parentRect);

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 anchoredPosition_{0.f};
    Vec2 sizeDelta_{100.f};
    Vec2 lastWritten_{0.f};  // the pivot point last written to the Transform
    bool written_ = false;
    // The parent's rectangle, looked up again when the parent changes or its rectangle goes:
    // layout asks for it many times per node and frame.
    mutable const Transform* parentOf_ = nullptr;
    mutable Weak<RectTransform> parentRect_;
    // What the last layout of this rectangle was given: while these hold, it and its children
    // (unless one of them is marked) come out the same.
    Moved moved_;
    UiRect lastParent_;
    const Transform* laidOutIn_ = nullptr;  // compared only
    bool hadParent_ = false;
    bool laidOut_ = false;
    bool dirty_ = true;         // its transform changed since it was laid out
    bool childDirty_ = false;   // a rectangle below it did
    bool listed_ = false;       // in the moved list
};

}  // namespace engine
