/*
 * Turns what children ask for into anchors, sizes and positions inside the group's padding. Axis 0
 * is horizontal and axis 1 vertical, with offsets measured from the left and from the top. Rows
 * and columns add up the sizes LayoutUtility reports for their children, which may come from
 * nested groups, while a grid only counts its children and multiplies its cell size. SetLayout
 * then reads the group's current rectangle and places the children through SetChildAlongAxis. No
 * result is kept between passes, so the group's own size has to be settled before SetLayout runs.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/math/Scalar.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <cmath>

namespace engine {

// --- LayoutGroup ---

LayoutGroup::~LayoutGroup() { LayoutUtility::DriverDisabled(this); }
void LayoutGroup::OnEnable() { LayoutUtility::DriverEnabled(this); }
void LayoutGroup::OnDisable() { LayoutUtility::DriverDisabled(this); }

// Of adds a RectTransform when the object has none, so even a const size query can change the
// object.
RectTransform& LayoutGroup::Rect() const { return RectTransform::Of(gameObject()); }

std::vector<RectTransform*> LayoutGroup::Children() const { return LayoutUtility::LayoutChildren(Rect()); }

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const Vec2 a = AnchorFraction(childAlignment);
    return axis == 0 ? a.x : 1.f - a.y;
}

// `requiredSpace` excludes the padding. With size 200, padding 10 on both sides, 100 required and
// centre alignment, the start is 10 + 80 * 0.5 = 50. If the content is too large the leftover is
// negative, and any alignment but the start pushes the content back past the padding.
float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    const float size = Rect().Size()[axis];
    const float padStart = axis == 0 ? padding.left : padding.top;
    const float padTotal = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    return padStart + (size - padTotal - requiredSpace) * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    Vec2 sd = child.SizeDelta();
    sd[axis] = size;
    child.SetSizeDelta(sd);
    SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    // Keeps the child's current size while its anchors close on this axis.
    const float size = child.Size()[axis];
    Vec2 amin = child.AnchorMin(), amax = child.AnchorMax();
    amin[axis] = amax[axis] = axis == 0 ? 0.f : 1.f;
    child.SetAnchors(amin, amax);
    Vec2 sd = child.SizeDelta();
    // With closed anchors the size delta is the whole size, so the size read before the anchors
    // moved is written back: a child stretched over a 200 wide parent with a delta of -20 is 180
    // wide, and its delta becomes 180.
    sd[axis] = size;
    child.SetSizeDelta(sd);
    Vec2 ap = child.AnchoredPosition();
    // The anchored position places the pivot, and y grows upwards while `pos` counts down from the
    // top. For pos 10, size 40 and pivot 0.5, x becomes 30 and y becomes -30.
    ap[axis] = axis == 0 ? pos + size * child.Pivot().x : -pos - size * (1.f - child.Pivot().y);
    child.SetAnchoredPosition(ap);
}

// --- HorizontalOrVerticalLayoutGroup ---

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child,
                                                                                     int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool force = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const auto a = static_cast<Axis>(axis);
    Sizes s;
    if (control) {
        s.min = LayoutUtility::MinSize(child, a);
        s.preferred = LayoutUtility::PreferredSize(child, a);
        s.flexible = LayoutUtility::FlexibleSize(child, a);
    } else {
        // A child whose size is not controlled can neither shrink nor grow, so its current size
        // serves as both minimum and preferred.
        s.min = s.preferred = child.Size()[axis];
    }
    // Forced expansion gives every child a share of at least 1 but keeps a larger one. For an
    // uncontrolled child this widens only its cell.
    if (force) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
    const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    const bool along = (axis == 1) == vertical_;
    Sizes t{pad, pad, 0.f};
    const auto children = Children();
    for (RectTransform* c : children) {
        const Sizes s = ChildSizes(*c, axis);
        if (along) {
            t.min += s.min + spacing;
            t.preferred += s.preferred + spacing;
            t.flexible += s.flexible;
        } else {
            // Across the layout direction the children share the same space, so the largest one
            // decides instead of the sum.
            t.min = std::max(t.min, s.min + pad);
            t.preferred = std::max(t.preferred, s.preferred + pad);
            t.flexible = std::max(t.flexible, s.flexible);
        }
    }
    // The loop adds spacing after every child, one too many. Three children of 50 with spacing 10
    // and padding 20 give 20 + 180 - 10 = 190.
    if (along && !children.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    t.preferred = std::max(t.preferred, t.min);
    return t;
}

// Widths come first because a height can depend on them: a nested grid with a flexible constraint
// counts its rows from its current width.
void HorizontalOrVerticalLayoutGroup::SetLayout() {
    SetChildrenAlongAxis(0);
    SetChildrenAlongAxis(1);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    const float size = Rect().Size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float align = AlignmentOnAxis(axis);
    const bool along = (axis == 1) == vertical_;
    const auto children = Children();
    if (!along) {
        const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
        const float inner = size - pad;
        for (RectTransform* c : children) {
            const Sizes s = ChildSizes(*c, axis);
            // The child fills the inner space between its minimum and its preferred size, or
            // without that upper limit if flexible. With 180 inside, a preferred 100 stays 100, a
            // flexible child gets 180, and a minimum of 190 overflows. The inner max keeps the
            // clamp bounds in order.
            const float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*c, axis, start, required);
            } else {
                const float inCell = (required - c->Size()[axis]) * align;
                SetChildAlongAxis(*c, axis, start + inCell);
            }
        }
        return;
    }
    const Sizes total = Totals(axis);
    const float padTotal = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMultiplier = 0.f;
    const float surplus = size - total.preferred;
    if (surplus > 0) {
        // With nobody to take the surplus, the whole block moves by the alignment. StartOffset
        // adds the padding itself, so it is taken out of the total here.
        if (total.flexible == 0)
            pos = StartOffset(axis, total.preferred - padTotal);
        else
            flexMultiplier = surplus / total.flexible;
    }
    // Between the minimum and preferred totals, all children grow by the same fraction: totals of
    // 100 and 200 in a size of 150 give 0.5. Below the minimum it stays 0 and the children
    // overflow. Equal totals would divide by zero.
    const float lerp =
        total.min != total.preferred ? math::Clamp01((size - total.min) / (total.preferred - total.min)) : 0.f;
    for (RectTransform* c : children) {
        const Sizes s = ChildSizes(*c, axis);
        // The surplus is split by flexible share: 60 left over for shares 1 and 2 adds 20 and 40.
        const float childSize = s.min + (s.preferred - s.min) * lerp + s.flexible * flexMultiplier;
        if (control) {
            SetChildAlongAxis(*c, axis, pos, childSize);
        } else {
            const float inCell = (childSize - c->Size()[axis]) * align;
            SetChildAlongAxis(*c, axis, pos + inCell);
        }
        // Advances by the cell, not by the child's own size, which may differ when it is not
        // controlled.
        pos += childSize + spacing;
    }
}

// --- GridLayoutGroup ---

void GridLayoutGroup::GridShape(int count, int& columns, int& rows) const {
    const int n = std::max(count, 1);
    const int k = std::max(constraintCount, 1);
    if (constraint == Constraint::FixedColumnCount) {
        columns = k;
        // Rounds up, so a last, partly filled row counts: 7 children in 3 columns need 3 rows.
        rows = (count + k - 1) / k;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = k;
        columns = (count + k - 1) / k;
    } else {
        const Vec2 size = Rect().Size();
        // The last cell needs no spacing after it, so one spacing is added to the room: 320 inside
        // with cells of 100 and spacing 10 gives 330 / 110 = 3. The small extra keeps an exact fit
        // from being rounded down.
        const int fitX = static_cast<int>(
            std::floor((size.x - padding.left - padding.right + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
        const int fitY = static_cast<int>(
            std::floor((size.y - padding.top - padding.bottom + spacing.y + 0.001f) / (cellSize.y + spacing.y)));
        if (startAxis == StartAxis::Horizontal) {
            columns = std::clamp(fitX, 1, n);
            rows = (count + columns - 1) / columns;
        } else {
            rows = std::clamp(fitY, 1, n);
            columns = (count + rows - 1) / rows;
        }
    }
    columns = std::max(columns, count > 0 ? 1 : 0);
    rows = std::max(rows, count > 0 ? 1 : 0);
}

float GridLayoutGroup::PreferredSize(Axis axis) const {
    const int count = static_cast<int>(Children().size());
    int columns = 0, rows = 0;
    GridShape(count, columns, rows);
    if (axis == Axis::Horizontal)
        return padding.left + padding.right + columns * cellSize.x + std::max(0, columns - 1) * spacing.x;
    return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

// Cells never shrink, so the minimum equals the preferred size.
float GridLayoutGroup::MinSize(Axis axis) const { return PreferredSize(axis); }

void GridLayoutGroup::SetLayout() {
    const auto children = Children();
    const int count = static_cast<int>(children.size());
    int columns = 0, rows = 0;
    GridShape(count, columns, rows);
    // Past this point GridShape has returned at least one column and one row, so the divisions in
    // the loop are never by zero.
    if (count == 0) return;
    // Relies on the order of the Corner enumerators: LowerLeft is 2, giving 0 for x and 1 for y.
    const int cornerX = static_cast<int>(startCorner) % 2;  // 1: starts at the right
    const int cornerY = static_cast<int>(startCorner) / 2;  // 1: starts at the bottom
    // A fixed count may exceed the number of children. Five fixed columns with three children are
    // aligned as a block of three.
    const int usedX = std::min(columns, count);
    const int usedY = std::min(rows, count);
    const Vec2 required{usedX * cellSize.x + (usedX - 1) * spacing.x, usedY * cellSize.y + (usedY - 1) * spacing.y};
    const Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int x, y;
        if (startAxis == StartAxis::Horizontal) {
            x = i % columns;
            y = i / columns;
        } else {
            x = i / rows;
            y = i % rows;
        }
        // Mirrors the cell within the used block: of three columns, 0 becomes 2.
        if (cornerX == 1) x = usedX - 1 - x;
        if (cornerY == 1) y = usedY - 1 - y;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

}  // namespace engine
