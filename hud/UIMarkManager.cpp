/*
 * Keeps HUD marks over world objects. Each LateUpdate decides for the static mark and every
 * dynamic one whether it is hidden, then Place turns the target's world position into a viewport
 * point and that into a screen position. AddDinamicMark copies the prefab and shares a
 * MarkContainer with the caller; RemoveDinamicMarks empties its slot, and the end of the next pass
 * erases it. Views and targets are weak references, so either may vanish between frames.
 */
#include "hud/UIMarkManager.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Game::GlobalComponent {

using Game::Tools::FastMath;

// Linear search; when two entries share a type, the first one wins.
int MarkListBase::GetIndexByType(const std::string& type) const {
    for (size_t i = 0; i < m_Details.size(); ++i)
        if (m_Details[i].markType == type) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- views

engine::RectTransform& UIMarkViewBase::Rect() { return engine::RectTransform::Of(gameObject()); }

void UIMarkViewBase::Hide(bool hide) {
    // Hiding works through alpha and leaves the object active. LateUpdate skips an inactive static
    // mark, so one hidden by deactivation would not be shown again by it.
    if (engine::CanvasGroup* g = m_CanvasGroup.Get()) g->alpha = hide ? 0.f : 1.f;
}

// A view without a canvas group cannot be hidden and counts as visible.
bool UIMarkViewBase::Hidden() const {
    const engine::CanvasGroup* g = m_CanvasGroup.Get();
    return g && g->alpha == 0.f;
}

void UIMarkViewBase::SetIconColor(const engine::Color& c) {
    if (engine::Image* i = m_Image.Get()) i->color = {c.r, c.g, c.b, c.a};
}

void UIMarkViewBase::SetIconSprite(std::shared_ptr<const engine::Sprite> sprite) {
    if (engine::Image* i = m_Image.Get()) i->sprite = std::move(sprite);
}

void UIMarkView::Update() {
    if (Hidden()) return;
    // The lower bound keeps a zero or negative period from reaching the division below.
    const double period = std::max(0.05f, PulsePeriod);
    // Sine shifted to 0..1: with a period of 1 s, t is 1 (m_ColorB) at 0.25 s and 0 (m_ColorA) at
    // 0.75 s.
    const float t = static_cast<float>(0.5 + 0.5 * std::sin(engine::Time::UnscaledTime() * 6.2831853 / period));
    SetIconColor({m_ColorA.r + (m_ColorB.r - m_ColorA.r) * t, m_ColorA.g + (m_ColorB.g - m_ColorA.g) * t,
                  m_ColorA.b + (m_ColorB.b - m_ColorA.b) * t, m_ColorA.a + (m_ColorB.a - m_ColorA.a) * t});
}

void UIMarkView::UpdateDistanceLabel(float distance) {
    // The fraction is dropped, so 12.9 reads "12 M". The remembered value starts at -1, which lets
    // a first distance of 0 through to the label.
    const int metres = static_cast<int>(distance);
    if (metres == lastDistance_) return;
    lastDistance_ = metres;
    if (engine::Text* label = m_DistanceLabel.Get()) label->text = std::to_string(metres) + " M";
}

// ---------------------------------------------------------------- containers

MarkContainer::MarkContainer(UIMarkViewBase* view, engine::Transform* t, const MarkDetails& details) : mark(view) {
    // A null transform leaves the target empty, and LateUpdate then keeps the mark hidden.
    if (t) target = &t->gameObject();
    SetupMark(details);
}

void MarkContainer::SetupMark(const MarkDetails& details) {
    UIMarkViewBase* view = mark.Get();
    if (!view) return;
    view->SetIconSprite(details.icon);
    view->SetIconColor(details.color);
    view->transform().SetLocalScale(details.scale);
    // Zero or less turns hiding by distance off, as LateUpdate only compares positive values.
    MinDistanceView = details.hideDistance;
    offset = {details.offset.x, details.offset.y, 0.f};
}

// Destroys the view's object but not the container, which lives on while a caller still holds its
// pointer.
void MarkContainer::FreeResources() {
    target.Reset();
    if (UIMarkViewBase* view = mark.Get()) engine::World::Get().Destroy(&view->gameObject());
}

// ---------------------------------------------------------------- manager

namespace {
engine::Weak<UIMarkManager>& Slot() {
    static engine::Weak<UIMarkManager> slot;
    return slot;
}
}  // namespace

UIMarkManager* UIMarkManager::Instance() { return Slot().Get(); }

void UIMarkManager::Awake() { Slot() = this; }

void UIMarkManager::OnDestroy() {
    // Only the registered manager clears the slot; an older one destroyed late must not unregister
    // its successor.
    if (Slot().Get() == this) Slot().Reset();
}

bool UIMarkManager::IsCanViewMark() const {
    const engine::GameObject* dialog = m_DialogWindow.Get();
    return !dialog || !dialog->ActiveInHierarchy();
}

engine::Transform* UIMarkManager::TargetStaticMark() const {
    engine::GameObject* t = m_StaticMark.target.Get();
    return t ? &t->transform() : nullptr;
}

void UIMarkManager::SetTargetStaticMark(engine::Transform* target) {
    m_StaticMark.target = target ? &target->gameObject() : nullptr;
}

void UIMarkManager::ActivateStaticMark(bool active) {
    if (UIMarkViewBase* view = m_StaticMark.mark.Get())
        if (view->gameObject().ActiveSelf() != active) view->gameObject().SetActive(active);
}

std::shared_ptr<MarkContainer> UIMarkManager::AddDinamicMark(engine::Transform* target, const std::string& markType) {
    const int index = m_MarksData.GetIndexByType(markType);
    if (index < 0) {
        // The finder that asked goes on without a mark.
        engine::Log::Error("No screen mark of type {}", markType);
        return nullptr;
    }
    engine::GameObject* prefab = m_UIMarkSimplePrefab.Get();
    engine::RectTransform* parent = m_MarkParent.Get();
    if (!prefab || !parent) return nullptr;
    engine::GameObject* copy = engine::Instantiate(prefab, &parent->transform());
    if (!copy) return nullptr;
    auto* view = copy->GetComponent<UIMarkViewBase>();
    auto container = std::make_shared<MarkContainer>(view, target, m_MarksData.m_Details[static_cast<size_t>(index)]);
    m_DinamicMarks.push_back(container);
    return container;
}

// A null or unknown container changes nothing. The slot is emptied rather than erased, so a
// removal during LateUpdate's loop shifts no index.
void UIMarkManager::RemoveDinamicMarks(const std::shared_ptr<MarkContainer>& container) {
    if (!container) return;
    for (auto& slot : m_DinamicMarks)
        if (slot == container) {
            slot->FreeResources();
            slot.reset();  // dropped after the frame's pass
        }
}

// Measures from the player, or without one from a point on the camera's central axis, or from the
// world origin when both are missing. A missing target gives 0, so callers have to check for it
// themselves.
float UIMarkManager::GetDistance(const MarkContainer& container) const {
    const engine::GameObject* target = container.target.Get();
    if (!target) return 0.f;
    engine::Vec3 from{0.f};
    if (const engine::GameObject* player = Player.Get())
        from = player->transform().Position();
    else if (engine::Camera* cam = m_Camera.Get())
        from = cam->ViewportToWorldPoint({0.5f, 0.5f, 0.5f});
    const engine::Vec3 d = target->transform().Position() - from;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

engine::Vec3 UIMarkManager::PlaceInViewport(const engine::Vec3& world, const engine::Vec3& offset) const {
    engine::Camera* cam = m_Camera.Get();
    if (!cam) return CenterViewPort;
    engine::Vec3 p = cam->WorldToViewportPoint(world + offset);
    // The sign of z tells front from behind. In front, a point inside m_RectView is kept as it is,
    // and one outside moves to where the line from the centre crosses the border.
    if (p.z >= 0.f) {
        if (!FastMath::PointInRect(p, m_RectView)) p = FastMath::LineIntersectionRect(CenterViewPort, p, m_RectView);
    } else {
        // Behind the camera the projection is mirrored: point the other way through the centre.
        const engine::Vec3 q = cam->WorldToViewportPoint(world);
        // With q at (0.7, 0.5) the direction is (-0.2, 0), so the mark lands on the left border.
        engine::Vec3 dir{CenterViewPort.x - q.x, CenterViewPort.y - q.y, 0.f};
        // Straight behind there is no direction left: the mark goes to the bottom edge.
        if (dir.x * dir.x + dir.y * dir.y < 1e-10f) dir = {0.f, -1.f, 0.f};
        // Length 20 is far more than the viewport's 0..1 span, so the line surely crosses the
        // border even when dir is tiny.
        const engine::Vec3 far = CenterViewPort + FastMath::SetVectorLength(dir, 20.f);
        p = FastMath::LineIntersectionRect(CenterViewPort, far, m_RectView);
    }
    p.z = 0.f;
    return p;
}

// When the view, target or camera is gone, the mark stays where it was last put.
void UIMarkManager::Place(MarkContainer& container) {
    UIMarkViewBase* view = container.mark.Get();
    engine::GameObject* target = container.target.Get();
    engine::Camera* cam = m_Camera.Get();
    if (!view || !target || !cam) return;
    const engine::Vec3 p = PlaceInViewport(target->transform().Position(), container.offset);
    const engine::Vec3 screen = cam->ViewportToScreenPoint(p);
    view->transform().SetPosition({screen.x, screen.y, 0.f});
}

void UIMarkManager::Start() {
    // The hero may come after the HUD: look again once a second until it is there.
    auto find = [this] {
        // A player that is already set is kept. The repeated call costs little then, and finds a
        // new hero if the old object is destroyed.
        if (Player) return;
        if (engine::GameObject* player = engine::GameObject::FindWithTag("Player")) Player = player;
    };
    find();
    Invoke("FindPlayer", 1.0, find, 1.0);
}

void UIMarkManager::LateUpdate() {
    const bool canView = IsCanViewMark();
    if (UIMarkViewBase* view = m_StaticMark.mark.Get(); view && view->gameObject().ActiveInHierarchy()) {
        const float d = GetDistance(m_StaticMark);
        // The limit itself still shows the mark: with 3, a distance of 2.9 hides it and 3.0 does
        // not.
        const bool hide = !canView || !m_StaticMark.target ||
                          (m_StaticMark.MinDistanceView > 0.f && d < m_StaticMark.MinDistanceView);
        view->Hide(hide);
        if (!hide) {
            Place(m_StaticMark);
            // The label is refreshed only while the mark is shown, and only if the view is of the
            // kind that has one.
            if (auto* labelled = dynamic_cast<UIMarkView*>(view)) labelled->UpdateDistanceLabel(d);
        }
    }
    // The count is fixed before the loop: a mark added during the pass waits for the next frame,
    // and indexing stays valid if the vector reallocates.
    const size_t count = m_DinamicMarks.size();
    for (size_t i = 0; i < count; ++i) {
        MarkContainer* c = m_DinamicMarks[i].get();
        if (!c) continue;
        UIMarkViewBase* view = c->mark.Get();
        if (!view) continue;
        engine::GameObject* target = c->target.Get();
        // Unlike the static mark, a dynamic one also hides when its target is inactive. The
        // distance comes last, so it is computed only when nothing else has hidden the mark.
        const bool hide = !canView || !target || !target->ActiveInHierarchy() ||
                          (c->MinDistanceView > 0.f && GetDistance(*c) < c->MinDistanceView);
        view->Hide(hide);
        if (!hide) Place(*c);
    }
    // Safe to shift elements only here, once the indexed loop is over.
    std::erase_if(m_DinamicMarks, [](const auto& c) { return !c; });
}

}  // namespace Game::GlobalComponent
