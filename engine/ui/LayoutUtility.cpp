/*
 * Answers how large a UI object wants to be, runs the layout of a tree and implements the two
 * fitters. Rebuild first lets content size fitters work from the leaves up, since a parent's wish
 * depends on its children, then lets aspect ratio fitters and groups work from the root down,
 * since a group sizes children from its own rectangle. A shared list of enabled drivers tells
 * Rebuild whether those walks are needed at all.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

namespace engine {
namespace {

// Layout runs over every node each frame: the lookups walk the component list without copying it,
// and only on objects that have such a component at all (the object keeps that answer).
template <typename T, typename F>
void EachEnabled(const GameObject& go, F&& f) {
    // The loop runs over the live component list, so `f` must not add or remove components on this
    // object.
    if (!go.GetComponent<T>()) return;
    for (const auto& c : go.AllComponents())
        if (!c->DestroyPending())
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->Enabled()) f(t);
}

// With several enabled components of the type, the first in component order answers, though
// LayoutTopDown still runs every enabled group.
template <typename T>
T* FirstEnabled(const GameObject& go) {
    if (!go.GetComponent<T>()) return nullptr;
    for (const auto& c : go.AllComponents())
        if (!c->DestroyPending())
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->Enabled()) return t;
    return nullptr;
}

const LayoutElement* Element(const RectTransform& rt) { return FirstEnabled<LayoutElement>(rt.gameObject()); }

const LayoutGroup* Group(const RectTransform& rt) { return FirstEnabled<LayoutGroup>(rt.gameObject()); }

float Content(const RectTransform& rt, RectTransform::Axis axis) {
    const int i = static_cast<int>(axis);
    // An enabled group decides alone, even when it asks for 0. Graphics are consulted only without
    // one, and those that report no size are passed over for the next.
    if (const LayoutGroup* g = Group(rt)) return g->PreferredSize(axis);
    if (!rt.gameObject().GetComponent<Graphic>()) return 0.f;
    for (const auto& c : rt.gameObject().AllComponents())
        if (!c->DestroyPending())
            if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->Enabled())
                if (auto p = gr->PreferredSize()) return (*p)[i];
    return 0.f;
}

}  // namespace

float LayoutUtility::MinSize(const RectTransform& rt, Axis axis) {
    const LayoutElement* e = Element(rt);
    const float v = e ? (axis == Axis::Horizontal ? e->minWidth : e->minHeight) : -1.f;
    // Zero counts as set: a minWidth of 0 overrides a group that asks for 80.
    if (v >= 0.f) return v;
    if (const LayoutGroup* g = Group(rt)) return g->MinSize(axis);
    return 0.f;
}

float LayoutUtility::PreferredSize(const RectTransform& rt, Axis axis) {
    const LayoutElement* e = Element(rt);
    const float v = e ? (axis == Axis::Horizontal ? e->preferredWidth : e->preferredHeight) : -1.f;
    // The minimum always wins over a smaller preferred size. As an unset minimum falls back to the
    // group, a preferredWidth of 80 on a grid that needs 320 still gives 320.
    return std::max(MinSize(rt, axis), v >= 0.f ? v : Content(rt, axis));
}

float LayoutUtility::FlexibleSize(const RectTransform& rt, Axis axis) {
    const LayoutElement* e = Element(rt);
    const float v = e ? (axis == Axis::Horizontal ? e->flexibleWidth : e->flexibleHeight) : -1.f;
    if (v >= 0.f) return v;
    if (const LayoutGroup* g = Group(rt)) return g->FlexibleSize(axis);
    return 0.f;
}

std::vector<RectTransform*> LayoutUtility::LayoutChildren(const RectTransform& rt) {
    std::vector<RectTransform*> out;
    for (Transform* t : rt.transform().Children()) {
        GameObject& go = t->gameObject();
        if (!go.ActiveInHierarchy()) continue;
        RectTransform* c = go.GetComponent<RectTransform>();
        if (!c) continue;
        // Element finds enabled components only, so a disabled LayoutElement does not take its
        // object out of the layout.
        const LayoutElement* e = Element(*c);
        if (e && e->ignoreLayout) continue;
        out.push_back(c);
    }
    return out;
}

namespace {

// Children go first because a fitter may measure them by their current size. The walk stops at a
// child without a RectTransform, leaving out everything below it.
void FitBottomUp(RectTransform& rt) {
    for (Transform* t : rt.transform().Children())
        if (t->gameObject().ActiveInHierarchy())
            if (auto* c = t->gameObject().GetComponent<RectTransform>()) FitBottomUp(*c);
    EachEnabled<ContentSizeFitter>(rt.gameObject(), [](ContentSizeFitter* f) { f->SetLayout(); });
}

// The aspect fitter runs before the group on the same object so that the group divides the final
// rectangle, and both run before the children, whose own groups read the sizes written here.
void LayoutTopDown(RectTransform& rt) {
    EachEnabled<AspectRatioFitter>(rt.gameObject(), [](AspectRatioFitter* f) { f->SetLayout(); });
    EachEnabled<LayoutGroup>(rt.gameObject(), [](LayoutGroup* g) { g->SetLayout(); });
    for (Transform* t : rt.transform().Children())
        if (t->gameObject().ActiveInHierarchy())
            if (auto* c = t->gameObject().GetComponent<RectTransform>()) LayoutTopDown(*c);
}

}  // namespace

namespace {
// The list holds plain pointers it does not own, and HasDriverIn dereferences each one. A driver
// therefore has to leave in its destructor at the latest.
std::vector<const Behaviour*>& Drivers() {
    static std::vector<const Behaviour*> drivers;
    return drivers;
}
}  // namespace

void LayoutUtility::DriverEnabled(const Behaviour* driver) {
    auto& d = Drivers();
    if (std::find(d.begin(), d.end(), driver) == d.end()) d.push_back(driver);
}

void LayoutUtility::DriverDisabled(const Behaviour* driver) {
    auto& d = Drivers();
    // Removing a driver that is not listed does nothing, so being disabled and then destroyed is
    // fine.
    d.erase(std::remove(d.begin(), d.end(), driver), d.end());
}

// Climbs from each driver towards the top, so the cost depends on the number of drivers and their
// depth, not on the size of the tree. A driver on `root` itself matches at the first step.
bool LayoutUtility::HasDriverIn(const RectTransform& root) {
    const Transform* top = &root.transform();
    for (const Behaviour* d : Drivers())
        for (const Transform* t = &d->transform(); t; t = t->Parent())
            if (t == top) return true;
    return false;
}

void LayoutUtility::Rebuild(RectTransform& root) {
    // The walks only run drivers; without any in the tree they would change nothing.
    if (HasDriverIn(root)) {
        FitBottomUp(root);
        LayoutTopDown(root);
    }
    // Runs without drivers too, as rectangles moved through their transforms still have to be
    // placed.
    root.ApplyChanges();
}

ContentSizeFitter::~ContentSizeFitter() { LayoutUtility::DriverDisabled(this); }
void ContentSizeFitter::OnEnable() { LayoutUtility::DriverEnabled(this); }
void ContentSizeFitter::OnDisable() { LayoutUtility::DriverDisabled(this); }
AspectRatioFitter::~AspectRatioFitter() { LayoutUtility::DriverDisabled(this); }
void AspectRatioFitter::OnEnable() { LayoutUtility::DriverEnabled(this); }
void AspectRatioFitter::OnDisable() { LayoutUtility::DriverDisabled(this); }

// Fitters live here with the size queries they use.

void ContentSizeFitter::SetLayout() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    auto fit = [&](FitMode mode, RectTransform::Axis axis) {
        if (mode == FitMode::Unconstrained) return;
        const float size =
            mode == FitMode::MinSize ? LayoutUtility::MinSize(*rt, axis) : LayoutUtility::PreferredSize(*rt, axis);
        // Sets the final size whatever the anchors: 120 wide on anchors spanning a 300 wide parent
        // stores a delta of -180.
        rt->SetSizeWithCurrentAnchors(axis, size);
    };
    // Width goes first so that a flexible grid on this object counts its rows from the new width
    // when asked for its height.
    fit(horizontalFit, RectTransform::Axis::Horizontal);
    fit(verticalFit, RectTransform::Axis::Vertical);
}

void AspectRatioFitter::SetLayout() {
    auto* rt = GetComponent<RectTransform>();
    // The ratio is width divided by height, and some modes divide by it, so zero and negative
    // values leave the rectangle alone.
    if (!rt || aspectRatio <= 0.f) return;
    const Vec2 size = rt->Size();
    switch (aspectMode) {
        case AspectMode::None: return;
        case AspectMode::WidthControlsHeight:
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.x / aspectRatio);
            return;
        case AspectMode::HeightControlsWidth:
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.y * aspectRatio);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            RectTransform* parent = rt->ParentRect();
            if (!parent) return;
            const Vec2 p = parent->Size();
            // Tests whether a rectangle of the parent's full height fits its width; enveloping
            // takes the opposite choice. For a 400 by 100 parent and ratio 2, 200 < 400 holds, so
            // fitting gives 200 by 100 and enveloping 400 by 200.
            const bool heightLimits = (p.y * aspectRatio < p.x) == (aspectMode == AspectMode::FitInParent);
            const Vec2 want = heightLimits ? Vec2(p.y * aspectRatio, p.y) : Vec2(p.x, p.x / aspectRatio);
            rt->SetAnchors(Vec2(0.f), Vec2(1.f));
            rt->SetAnchoredPosition(Vec2(0.f));
            // With anchors spanning the parent, the delta is the difference from the parent's
            // size, here -200 by 0 when fitting. The pivot decides how the spare space is split,
            // and 0.5 centres it.
            rt->SetSizeDelta(want - p);
            return;
        }
    }
}

}  // namespace engine
