#pragma once
// A stat shown as a slider's fill; it may blink when the stat changes.
#include "engine/math/Types.h"
#include "engine/scene/Object.h"
#include "player/CharacterStatDisplay.h"

namespace engine {
class Animator;
class Image;
class Slider;
}  // namespace engine

namespace Game::Character {

class StatBar : public CharacterStatDisplay {
public:
    static constexpr const char* kBlinkTrigger = "Blink";

    bool DoSetColor = false;
    engine::Vec4 BarColor{1.f};
    // The slider value of a full stat.
    float fillAmountPercent = 1.f;
    bool DoBlink = true;
    engine::Weak<engine::Animator> BlinkingAnimator;

    void Awake() override;
    void OnEnable() override;

    void UpdateDisplayValue() override;
    void OnChanged(float amount) override;

    void BlinkRed();
    void BlinkGreen();
    void Blink(const engine::Vec4& blinkingColor);

    engine::Slider* BarSlider() const { return slider_.Get(); }
    float LastFill() const { return lastFill_; }

private:
    engine::Weak<engine::Slider> slider_;
    engine::Weak<engine::Image> fillImage_;
    engine::Weak<engine::Image> blinkingImage_;
    bool pendingBlink_ = false;
    float lastFill_ = 1.f;
};

}  // namespace Game::Character
