/*
 * Drives the banner's alpha back and forth with a hand-run linear fade. Activate and Deactivate
 * switch the panel and this component together, and Update either advances the running fade or,
 * once it has ended, picks the next direction from the current alpha.
 */
#include "hud/DangerIndicator.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Game::UI {

void DangerIndicator::Awake() {
    SceneRegistered::Awake();
    if (engine::GameObject* panel = Panel.Get()) panelImage_ = panel->GetComponent<engine::Image>();
    if (!panelImage_)
        engine::Log::Error("Set panel for danger indicator and check that panel have component 'Image'");
    SetEnabled(false);
}

void DangerIndicator::Activate(const std::string& message) {
    // A new message does not replace the one on show; Deactivate has to come first.
    if (IsActive) return;
    if (engine::Text* text = Text.Get()) text->text = message;
    if (engine::GameObject* panel = Panel.Get()) panel->SetActive(true);
    IsActive = true;
    SetEnabled(true);
}

void DangerIndicator::Deactivate() {
    if (!IsActive) return;
    if (engine::GameObject* panel = Panel.Get()) panel->SetActive(false);
    // The fade fields are left as they are, so the next Activate carries on from the same alpha
    // and direction.
    IsActive = false;
    SetEnabled(false);
}

void DangerIndicator::Update() {
    engine::Image* image = panelImage_.Get();
    if (!IsActive || !image) return;
    if (fading_) {
        fadeTime_ += static_cast<float>(engine::Time::DeltaTime());
        // A quarter second into a 1 second fade from 0 to 1 gives t and alpha 0.25. A Duration of
        // zero or less jumps to the target in one frame.
        const float t = Duration > 0.f ? std::min(1.f, fadeTime_ / Duration) : 1.f;
        image->color.w = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
        if (t >= 1.f) fading_ = false;
        return;
    }
    const float alpha = image->color.w;
    // The direction flips only at a limit, and the next fade starts from the actual alpha, so
    // there is no jump.
    if (increase_ && alpha >= MaxAlpha) {
        increase_ = false;
        fadeFrom_ = alpha, fadeTo_ = MinAlpha, fadeTime_ = 0.f, fading_ = true;
    } else if (!increase_ && alpha <= MinAlpha) {
        increase_ = true;
        fadeFrom_ = alpha, fadeTo_ = MaxAlpha, fadeTime_ = 0.f, fading_ = true;
    } else if (!fading_) {
        // Coming up from wherever the alpha stands.
        fadeFrom_ = alpha, fadeTo_ = increase_ ? MaxAlpha : MinAlpha, fadeTime_ = 0.f, fading_ = true;
    }
}

}  // namespace Game::UI
