/*
 * Turns each root canvas's object tree into a flat list of graphics in draw order, which both
 * drawing and pointer hits use. DrawAll sorts the roots, then for each one runs Refresh, which
 * fits it to the screen and rebuilds its layout, before Draw fills the draw list. Collect does the
 * walk, carrying the clip rectangle and the chain of canvas groups down from parent to child.
 * Raycast reads the same list backwards, so what is drawn last is hit first. Enabled canvases
 * register themselves in a shared EnabledList, from which the roots are picked.
 */
#include "engine/ui/Canvas.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/EnabledList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRenderSystem.h"

#include <algorithm>

namespace engine {
namespace {

// While `on` is false nothing clips and `rect` has no meaning.
struct Clip {
    bool on = false;
    UiRect rect;
};

// The canvas groups above `t`, for the walk down from it; null when there are none.
const CanvasGroup::Chain* GroupsAbove(const Transform& t, std::vector<CanvasGroup::Chain>& chains) {
    std::vector<const GameObject*> with;
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        if (p->gameObject().GetComponent<CanvasGroup>()) with.push_back(&p->gameObject());
    chains.resize(with.size());  // not grown again: the links stay
    const CanvasGroup::Chain* chain = nullptr;
    // `with` runs from the nearest ancestor to the farthest, so it is linked from the back: each
    // chain needs the one above it ready first. An object with no enabled group is passed over.
    for (size_t k = with.size(); k-- > 0;)
        if (chains[k].Take(*with[k], chain)) chain = &chains[k];
    return chain;
}

// Appends the graphics of `t` and then those of its children, depth first, so a parent is drawn
// beneath its children. An inactive object ends the walk for its whole subtree.
void Collect(const Transform& t, Clip clip, const CanvasGroup::Chain* groups, std::vector<Canvas::Entry>& out) {
    const GameObject& go = t.gameObject();
    if (!go.ActiveInHierarchy()) return;
    CanvasGroup::Chain own;
    // `own` lives in this call's frame, which outlasts the recursion into the children that point
    // to it.
    if (go.GetComponent<CanvasGroup>() && own.Take(go, groups)) groups = &own;
    bool hideOwn = false;
    Clip childClip = clip;
    auto addClip = [&](const RectTransform& rt) {
        const UiRect r = rt.ScreenRect();
        // Nested masks narrow the area to the overlap of them all.
        childClip.rect = childClip.on ? childClip.rect.Intersect(r) : r;
        childClip.on = true;
    };
    // This runs for every node of every canvas each frame: the object's kept lookups say which
    // kinds it has, and only those are searched for in its component list.
    const RectTransform* rt = go.GetComponent<RectTransform>();
    Graphic* const firstGraphic = go.GetComponent<Graphic>();
    const bool graphics = firstGraphic != nullptr;
    const bool masks = go.GetComponent<Mask>() != nullptr;
    const bool rectMasks = go.GetComponent<RectMask2D>() != nullptr;
    bool mask = false, rectMask = false;
    const size_t first = out.size();
    if (graphics || masks || rectMasks) {
        // Casts only to the kinds the object has: most nodes hold one graphic among other parts.
        for (const auto& c : go.AllComponents()) {
            Component* comp = c.get();
            // The kept lookups name two of the parts without a cast (a rectangle is none of
            // the kinds wanted); a failed cast is the dearest.
            if (comp == rt || comp->DestroyPending()) continue;
            if (auto* g = comp == firstGraphic ? firstGraphic : graphics ? dynamic_cast<Graphic*>(comp) : nullptr) {
                // Takes the clip from above, not childClip: a mask limits its children, not the
                // graphics on its own object.
                if (g->Enabled()) out.push_back({g, 0, true, clip.on, clip.rect, CanvasGroup::Chain::Alpha(groups)});
            } else if (auto* m = masks ? dynamic_cast<Mask*>(comp) : nullptr) {
                if (m->Enabled()) {
                    mask = true;
                    hideOwn = !m->showMaskGraphic;
                }
            } else if (auto* r = rectMasks ? dynamic_cast<RectMask2D*>(comp) : nullptr) {
                if (r->Enabled()) rectMask = true;
            }
        }
    }
    if (rt && mask) addClip(*rt);
    if (rt && rectMask) addClip(*rt);
    // Done after the component loop because a mask may come later in the list than the graphic it
    // hides. The depth is the index in the whole list, so it rises across the canvas.
    for (size_t i = first; i < out.size(); ++i) {
        out[i].depth = static_cast<int>(i);
        out[i].visible = !hideOwn;
    }
    for (const Transform* child : t.Children()) Collect(*child, childClip, groups, out);
}

}  // namespace

Vec2 Canvas::ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

using Canvases = EnabledList<Canvas>;

Canvas::~Canvas() { Canvases::Leave(this); }
void Canvas::OnEnable() { Canvases::Join(this); }
void Canvas::OnDisable() { Canvases::Leave(this); }

void Canvas::Awake() {
    rectTransform();
    World::Get().GetOrAddSystem<EventSystem>();
    World::Get().GetOrAddSystem<UiRenderSystem>();
    RenderSystem::Get();  // a scene of canvases alone still needs its frames drawn
}

RectTransform& Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

// A canvas on any ancestor makes this one nested; whether that canvas is enabled is not asked
// here.
bool Canvas::IsRootCanvas() const {
    for (const Transform* t = transform().Parent(); t; t = t->Parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::ScaleFactor() const {
    if (auto* s = GetComponent<CanvasScaler>(); s && s->Enabled()) return s->ComputeScaleFactor(ScreenSize());
    return scaleFactor_;
}

void Canvas::Refresh() {
    RectTransform& rt = rectTransform();
    if (IsRootCanvas()) {
        const Vec2 screen = ScreenSize();
        // The floor keeps the division below finite when the scale factor is zero or negative.
        const float s = std::max(ScaleFactor(), 1e-4f);
        // Written only when they change: every write dirties the whole tree's world matrices.
        Transform& t = transform();
        // On a 1920 by 1080 screen with a factor of 2, the canvas sits at (960, 540) with a size
        // of 960 by 540, so its scaled rectangle covers the screen exactly.
        if (t.LocalPosition() != Vec3(screen * 0.5f, 0.f)) t.SetLocalPosition(Vec3(screen * 0.5f, 0.f));
        if (t.LocalRotation() != kIdentity) t.SetLocalRotation(kIdentity);
        if (t.LocalScale() != Vec3(s, s, 1.f)) t.SetLocalScale(Vec3(s, s, 1.f));
        // Centred anchors and pivot match the position at the middle of the screen.
        rt.SetAnchors(Vec2(0.5f), Vec2(0.5f));
        rt.SetPivot(Vec2(0.5f));
        rt.SetSizeDelta(screen / s);
    }
    LayoutUtility::Rebuild(rt);
}

namespace {

void RootsInDrawOrder(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Canvases::Items())
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
    // Stable, so canvases with the same sorting order keep their order in the enabled list from
    // frame to frame.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
}

// Lists reused from frame to frame. Taken out while in use, so a nested pass (a hook that lays
// out the canvases again) gets a list of its own.
template <typename T>
class Reused {
public:
    std::vector<T> Take() { return std::move(spare_); }
    void Give(std::vector<T>&& v) {
        // Clearing drops the elements but keeps the capacity, which is what the next Take gains
        // from.
        v.clear();
        spare_ = std::move(v);
    }

private:
    std::vector<T> spare_;
};
Reused<Canvas*> g_roots;
Reused<Canvas::Entry> g_entries;

}  // namespace

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    RootsInDrawOrder(out);
    return out;
}

void Canvas::ForceUpdateCanvases() {
    std::vector<Canvas*> roots = g_roots.Take();
    RootsInDrawOrder(roots);
    for (Canvas* c : roots) c->Refresh();
    g_roots.Give(std::move(roots));
}

std::vector<Canvas::Entry> Canvas::Graphics() const {
    std::vector<Entry> out;
    std::vector<CanvasGroup::Chain> above;
    Collect(transform(), {}, GroupsAbove(transform(), above), out);
    return out;
}

// Hidden mask graphics can still be hit, since `visible` is not consulted; only raycastTarget, the
// clip, the rectangle and the canvas groups decide.
std::vector<RaycastResult> Canvas::Raycast(const Vec2& p) const {
    std::vector<RaycastResult> hits;
    const auto entries = Graphics();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget) continue;
        if (it->clipped && !it->clip.Contains(p)) continue;
        const RectTransform& rt = g->rectTransform();
        // The screen point can serve as a world point because a root canvas's world space is
        // screen pixels. Testing in local space makes rotated and scaled rectangles work too.
        const Vec3 local = rt.transform().InverseTransformPoint(Vec3(p, 0.f));
        if (!rt.Rect().Contains(Vec2(local))) continue;
        if (!CanvasGroup::AllowsRaycasts(g->gameObject())) continue;
        hits.push_back({&g->gameObject(), g, sortingOrder_, it->depth, p});
    }
    return hits;
}

void Canvas::Draw(UiDrawList& list) const {
    std::vector<Entry> entries = g_entries.Take();
    std::vector<CanvasGroup::Chain> above;
    Collect(transform(), {}, GroupsAbove(transform(), above), entries);
    for (const Entry& e : entries) {
        if (!e.visible) continue;
        const Graphic& g = *e.graphic;
        Vec4 c = g.color * g.Tint();
        // Only alpha is scaled by the groups; the colour channels keep the tinted value.
        c.w *= e.alpha;
        list.Begin(&g.gameObject(), g.transform().LocalToWorldMatrix(), g.Texture(), g.GlyphFont());
        list.SetClip(e.clipped, e.clip);
        g.Populate(list, c);
        list.End();
    }
    g_entries.Give(std::move(entries));
}

void Canvas::DrawAll(UiDrawList& list) {
    list.Clear();
    std::vector<Canvas*> roots = g_roots.Take();
    RootsInDrawOrder(roots);
    for (Canvas* c : roots) {
        // Layout comes first, since drawing reads the world matrices and rectangles it settles.
        c->Refresh();
        c->Draw(list);
    }
    g_roots.Give(std::move(roots));
}

}  // namespace engine
