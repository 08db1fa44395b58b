/*
 * Ties a child slider to the stored far clip plane: updateQuality and enabling bring the stored
 * value to the slider, and ChangeValue takes the player's value back to the store.
 */
#include "app/QualitySlider.h"

#include "app/QualityManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"

#include <cmath>

namespace Game::GlobalComponent::Quality {

void QualitySlider::Awake() {
    slider_ = gameObject().GetComponentInChildren<engine::Slider>(true);
    if (engine::Slider* s = slider_.Get()) {
        s->SetMinValue(static_cast<float>(QualityManager::MinFarClipPlane));
        s->SetMaxValue(static_cast<float>(QualityManager::MaxFarClipPlane));
    }
    engine::Weak<QualitySlider> self(this);
    listener_ = QualityManager::updateQuality.Add([self] {
        if (QualitySlider* q = self.Get()) q->UpdateSlider();
    });
}

void QualitySlider::OnDestroy() {
    QualityManager::updateQuality.Remove(listener_);
}

void QualitySlider::UpdateSlider() {
    engine::Slider* s = slider_.Get();
    if (!s) return;
    // Showing the stored value is not a change by the player.
    s->SetValueWithoutNotify(static_cast<float>(QualityManager::FarClipPlane()));
}

// Neither branch raises updateQuality, so a drag does not come back through UpdateSlider. Both
// drop the fraction, so 320.7 is stored as 320.
void QualitySlider::ChangeValue(float value) {
    if (ApplyNow)
        QualityManager::ChangeCameraCliping(value);
    else
        QualityManager::SetFarClipPlane(static_cast<int>(std::trunc(value)));
}

}  // namespace Game::GlobalComponent::Quality
