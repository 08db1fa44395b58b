/*
 * Moves a line up from where it stood when enabled and fades its text with age.
 */
#include "content/shell/FeedLine.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace content::shell {

void FeedLine::OnEnable() {
    start_ = engine::RectTransform::Of(gameObject()).AnchoredPosition();
    age_ = 0.f;
}

void FeedLine::Update() {
    age_ += static_cast<float>(engine::Time::DeltaTime());
    engine::RectTransform::Of(gameObject()).SetAnchoredPosition(start_ + engine::Vec2{0.f, RiseSpeed * age_});
    // The factor 1.5 holds the text opaque for the first third: with LifeTime 3, alpha is 1 until
    // age 1 and 0.5 at age 2.
    if (auto* text = gameObject().GetComponentInChildren<engine::Text>())
        text->color.w = std::clamp(1.5f * (1.f - age_ / LifeTime), 0.f, 1.f);
}

}  // namespace content::shell
