#pragma once
// Places the children of a UI object: in a row, in a column or in a grid. Children are
// positioned from the upper left corner inside the padding.
#include "engine/scene/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Behaviour {
public:
    using Axis = RectTransform::Axis;
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Sizes this group asks for, from its children.
    virtual float MinSize(Axis axis) const = 0;
    virtual float PreferredSize(Axis axis) const = 0;
    virtual float FlexibleSize(Axis axis) const = 0;
    // Positions (and where controlled, sizes) the children.
    virtual void SetLayout() = 0;

    ~LayoutGroup() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    RectTransform& Rect() const;
    std::vector<RectTransform*> Children() const;
    // Fraction along the axis where leftover space goes before the children (0 start, 1 end);
    // the vertical axis runs from the top.
    float AlignmentOnAxis(int axis) const;
    float StartOffset(int axis, float requiredSpace) const;
    // Anchors the child to the upper left on this axis and places its near edge at `pos`.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

    float MinSize(Axis axis) const override { return Totals(static_cast<int>(axis)).min; }
    float PreferredSize(Axis axis) const override { return Totals(static_cast<int>(axis)).preferred; }
    float FlexibleSize(Axis axis) const override { return Totals(static_cast<int>(axis)).flexible; }
    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    Sizes ChildSizes(const RectTransform& child, int axis) const;
    Sizes Totals(int axis) const;
    void SetChildrenAlongAxis(int axis);
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100.f, 100.f};
    Vec2 spacing{0.f};
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    float MinSize(Axis axis) const override;
    float PreferredSize(Axis axis) const override;
    float FlexibleSize(Axis) const override { return 0.f; }
    void SetLayout() override;

    // Columns and rows for `count` children in the current rectangle.
    void GridShape(int count, int& columns, int& rows) const;
};

}  // namespace engine
