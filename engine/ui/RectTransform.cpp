#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"

#include <vector>

namespace engine {
namespace {
// Rectangles whose transforms changed since the last layout pass.
std::vector<Weak<RectTransform>> g_moved;
}  // namespace

RectTransform* RectTransform::Create(const std::string& name, RectTransform* parent) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform().SetParent(&parent->transform(), false);
    return go->AddComponent<RectTransform>();
}

RectTransform& RectTransform::Of(GameObject& go) {
    RectTransform* rt = go.GetComponent<RectTransform>();
    return rt ? *rt : *go.AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(const Vec2& v) {
    if (v == anchorMin_) return;
    anchorMin_ = v;
    Changed();
}
void RectTransform::SetAnchorMax(const Vec2& v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    Changed();
}
void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}
void RectTransform::SetPivot(const Vec2& v) {
    if (v == pivot_) return;
    pivot_ = v;
    Changed();
}
void RectTransform::SetAnchoredPosition(const Vec2& v) {
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    Changed();
}
void RectTransform::SetSizeDelta(const Vec2& v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    Changed();
}

Vec2 RectTransform::OffsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
Vec2 RectTransform::OffsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vec2(1.f) - pivot_); }

void RectTransform::SetOffsetMin(const Vec2& v) {
    const Vec2 offset = v - OffsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (Vec2(1.f) - pivot_);
    Changed();
}
void RectTransform::SetOffsetMax(const Vec2& v) {
    const Vec2 offset = v - OffsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    Changed();
}

void RectTransform::Stretch() {
    anchorMin_ = Vec2(0.f);
    anchorMax_ = Vec2(1.f);
    anchoredPosition_ = Vec2(0.f);
    sizeDelta_ = Vec2(0.f);
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const float parent = ParentRect() ? ParentRect()->Size()[i] : 0.f;
    Vec2 sd = sizeDelta_;
    sd[i] = size - parent * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

RectTransform* RectTransform::ParentRect() const {
    Transform* p = transform().Parent();
    if (!p) return nullptr;
    if (p == parentOf_)
        if (RectTransform* cached = parentRect_.Get()) return cached;
    RectTransform* found = p->gameObject().GetComponent<RectTransform>();
    parentOf_ = p;
    parentRect_ = found;
    return found;
}

UiRect RectTransform::Rect() const {
    Vec2 size = sizeDelta_;
    if (RectTransform* parent = ParentRect()) size += parent->Size() * (anchorMax_ - anchorMin_);
    return {-pivot_ * size, size};
}

Vec2 RectTransform::LocalPivotPosition() const {
    RectTransform* parent = ParentRect();
    if (!parent) return Vec2(transform().LocalPosition());
    const UiRect pr = parent->Rect();
    const Vec2 anchor = pr.min + pr.size * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    return anchor + anchoredPosition_;
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    const UiRect r = Rect();
    const Vec2 hi = r.Max();
    const Vec2 local[4] = {r.min, {r.min.x, hi.y}, hi, {hi.x, r.min.y}};
    std::array<Vec2, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = Vec2(transform().TransformPoint(Vec3(local[i], 0.f)));
    return out;
}

UiRect RectTransform::ScreenRect() const {
    const auto c = WorldCorners();
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return UiRect::FromMinMax(lo, hi);
}

void RectTransform::Awake() {
    moved_.Watch(&transform());
    Apply();
}

void RectTransform::TransformMoved() {
    dirty_ = true;
    if (listed_) return;
    listed_ = true;
    g_moved.emplace_back(this);
}

void RectTransform::TakeMoved() {
    for (const Weak<RectTransform>& w : g_moved) {
        RectTransform* rt = w.Get();
        if (!rt) continue;
        rt->listed_ = false;
        // Read, so that its next change (a re-parenting too) is told again even if no pass
        // reaches it before then.
        rt->transform().Version();
        // Turned, scaled or placed by its own layout: where it was laid out, under the same
        // parent, it needs nothing.
        const Transform& t = rt->transform();
        const Vec3& cur = t.LocalPosition();
        if (rt->written_ && t.Parent() == rt->laidOutIn_ && cur.x == rt->lastWritten_.x && cur.y == rt->lastWritten_.y) {
            rt->dirty_ = false;
            continue;
        }
        // Looked up now rather than when told: it may have been re-parented since.
        for (RectTransform* p = rt->ParentRect(); p && !p->childDirty_; p = p->ParentRect()) p->childDirty_ = true;
    }
    g_moved.clear();
}

void RectTransform::ApplyChanges() {
    TakeMoved();
    if (RectTransform* parent = ParentRect()) {
        const UiRect within = parent->Rect();
        ApplyWithin(&within);
    } else {
        ApplyWithin(nullptr);
    }
}

void RectTransform::Apply() {
    dirty_ = true;
    if (RectTransform* parent = ParentRect()) {
        const UiRect within = parent->Rect();
        ApplyWithin(&within);
    } else {
        ApplyWithin(nullptr);
    }
}

// The parent's rectangle comes down the tree, so the pass costs one step per node rather than a
// walk up to the root for every rectangle asked for.
void RectTransform::ApplyWithin(const UiRect* parentRect) {
    Transform& t = transform();
    if (!moved_.Watched()) {  // laid out before its hooks ran
        moved_.Watch(&t);
        dirty_ = true;
    }
    const bool sameParent =
        laidOut_ && hadParent_ == (parentRect != nullptr) && (!parentRect || *parentRect == lastParent_);
    if (sameParent && !dirty_ && !childDirty_) return;
    if (sameParent && !dirty_) {
        ApplyToChildren(parentRect);
        return;
    }
    if (parentRect) {
        const UiRect& pr = *parentRect;
        auto pivotPosition = [&] {
            return pr.min + pr.size * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_) + anchoredPosition_;
        };
        const Vec3 cur = t.LocalPosition();
        // Moved through its Transform (re-parented keeping its world placement, or placed
        // directly): the anchored position takes the move over.
        if (written_ && (cur.x != lastWritten_.x || cur.y != lastWritten_.y))
            anchoredPosition_ += Vec2(cur) - pivotPosition();
        const Vec2 p = pivotPosition();
        if (cur.x != p.x || cur.y != p.y) t.SetLocalPosition(Vec3(p, cur.z));
        lastWritten_ = p;
        written_ = true;
        laidOutIn_ = t.Parent();
        lastParent_ = pr;
    }
    laidOut_ = true;
    hadParent_ = parentRect != nullptr;
    dirty_ = false;
    t.Version();  // read, so that its next change is told
    ApplyToChildren(parentRect);
}

void RectTransform::ApplyToChildren(const UiRect* parentRect) {
    childDirty_ = false;
    Transform& t = transform();
    if (t.Children().empty()) return;
    Vec2 size = sizeDelta_;
    if (parentRect) size += parentRect->size * (anchorMax_ - anchorMin_);
    const UiRect mine{-pivot_ * size, size};
    // A child's parent rectangle is the first on this object: this one, unless the object has two.
    const bool parentOfChildren = gameObject().GetComponent<RectTransform>() == this;
    for (Transform* child : t.Children()) {
        GameObject& go = child->gameObject();
        // A hidden part is placed when it shows again (OnEnable).
        if (!go.ActiveInHierarchy()) continue;
        if (auto* rt = go.GetComponent<RectTransform>()) {
            if (parentOfChildren)
                rt->ApplyWithin(&mine);
            else
                rt->Apply();
        }
    }
}

void RectTransform::Changed() { Apply(); }

}  // namespace engine
