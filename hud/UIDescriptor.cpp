/*
 * Places a tooltip next to a target widget and takes it away after a delay. ShowInfo activates the
 * container, positions it, fills the text and restarts a single timer routine, which ends in
 * HideInfo.
 */
#include "hud/UIDescriptor.h"

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::UI {

void UIDescriptor::ShowInfo(engine::RectTransform* target, const std::string& description, float shownTime) {
    if (engine::GameObject* c = Container.Get()) c->SetActive(true);
    engine::RectTransform& self = engine::RectTransform::Of(gameObject());
    if (target) {
        transform().SetParent(&target->transform(), false);
        self.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        const engine::Vec2 own = self.Size(), other = target->Size();
        // Half of both sizes is the offset from the target's centre: heights 100 and 60 give 80,
        // so with centred pivots the edges just meet.
        const engine::Vec2 centre = target->ScreenRect().Center();
        // Toward the middle: down from the upper half, left from the right half.
        const float dy = (own.y + other.y) * 0.5f * (centre.y > engine::Screen::Height() * 0.5f ? -1.f : 1.f);
        const float dx = (own.x + other.x) * 0.5f * (centre.x > engine::Screen::Width() * 0.5f ? -1.f : 1.f);
        self.SetAnchoredPosition({dx, dy});
        transform().SetLocalScale(engine::Vec3(1.f));
    }
    if (engine::Text* t = DescriptionText.Get()) t->text = description;
    // A timer left from an earlier tooltip would hide this one too soon.
    if (IsRunning(timer_)) StopRoutine(timer_);
    if (!gameObject().ActiveInHierarchy()) return;
    // The lambda captures nothing: its arguments are kept in the coroutine's frame, while captures
    // would die with the temporary lambda.
    timer_ = StartRoutine([](UIDescriptor* d, float seconds) -> engine::Routine {
        co_await engine::WaitRealSeconds(seconds);
        d->HideInfo();
    }(this, shownTime));
}

void UIDescriptor::HideInfo() {
    if (IsRunning(timer_)) StopRoutine(timer_);
    if (engine::GameObject* c = Container.Get()) c->SetActive(false);
}

}  // namespace Game::UI
