/*
 * Shows a stat as a slider value and flashes an image through an animator. Awake finds and colours
 * the parts, and the later calls do nothing when theirs is missing. A blink asked for while the
 * bar is inactive is remembered and played on enabling.
 */
#include "player/StatBar.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/Scalar.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace Game::Character {

void StatBar::Awake() {
    slider_ = gameObject().GetComponentInChildren<engine::Slider>(true);
    if (!slider_) {
        engine::Log::Error("Can't find Slider");
        SetEnabled(false);
    } else if (DoSetColor) {
        if (engine::RectTransform* fill = slider_->fillRect.Get()) {
            fillImage_ = fill->gameObject().GetComponent<engine::Image>();
            if (fillImage_)
                fillImage_->color = BarColor;
            else
                engine::Log::Error("Can't set the color because can't find Image");
        } else {
            engine::Log::Error("Can't set the color because fillRect is null");
        }
    }
    // Runs even when the slider is missing; an animator assigned beforehand is kept.
    if (DoBlink) {
        if (!BlinkingAnimator) BlinkingAnimator = gameObject().GetComponentInChildren<engine::Animator>(true);
        if (!BlinkingAnimator) {
            engine::Log::Error("Can't find blinkingAnimator");
        } else {
            blinkingImage_ = BlinkingAnimator->gameObject().GetComponent<engine::Image>();
            if (!blinkingImage_) engine::Log::Error("Can't find blinkingImage");
        }
    }
    CharacterStatDisplay::Awake();
}

void StatBar::OnEnable() {
    if (!pendingBlink_) return;
    // Cleared first, because Blink may set it again. The image already holds the requested colour.
    pendingBlink_ = false;
    if (engine::Image* image = blinkingImage_.Get()) Blink(image->color);
}

void StatBar::UpdateDisplayValue() {
    engine::Slider* slider = slider_.Get();
    if (!slider) return;
    // An empty maximum reads as an empty bar. 30 of 120 gives 0.25, which a fillAmountPercent of
    // 0.8 turns into a slider value of 0.2.
    lastFill_ = max > 0.f ? engine::math::Clamp(current / max, 0.f, 1.f) : 0.f;
    slider->SetValueWithoutNotify(fillAmountPercent * lastFill_);
}

void StatBar::OnChanged(float) {
    if (DoBlink) Blink(BarColor);
}

void StatBar::BlinkRed() {
    Blink({1.f, 0.f, 0.f, 1.f});
}

void StatBar::BlinkGreen() {
    Blink({0.f, 1.f, 0.f, 1.f});
}

// The colour counts only with DoSetColor; otherwise red and green blinks look the same. Several
// requests while inactive become one blink in the last colour.
void StatBar::Blink(const engine::Vec4& blinkingColor) {
    engine::Animator* animator = BlinkingAnimator.Get();
    engine::Image* image = blinkingImage_.Get();
    if (!animator || !image) return;
    if (DoSetColor) image->color = {blinkingColor.x, blinkingColor.y, blinkingColor.z, 0.f};
    if (IsActiveAndEnabled())
        animator->SetTrigger(kBlinkTrigger);
    else
        pendingBlink_ = true;
}

}  // namespace Game::Character
