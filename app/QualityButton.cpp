/*
 * Shows one of two objects, depending on whether the stored quality level is this button's, and
 * refreshes on enabling and on updateQuality.
 */
#include "app/QualityButton.h"

#include "engine/scene/GameObject.h"

namespace Game::GlobalComponent::Quality {

void QualityButton::Awake() {
    engine::Weak<QualityButton> self(this);
    // The listener holds a weak reference, so a call after the button is gone does nothing.
    listener_ = QualityManager::updateQuality.Add([self] {
        if (QualityButton* b = self.Get()) b->UpdateButtonState();
    });
}

void QualityButton::OnDestroy() {
    QualityManager::updateQuality.Remove(listener_);
}

void QualityButton::UpdateButtonState() {
    const bool on = QualityManager::QualityLvl() == QualityLvl;
    if (engine::GameObject* go = OnStateObject.Get()) go->SetActive(on);
    if (engine::GameObject* go = OffStateObject.Get()) go->SetActive(!on);
}

void QualityButton::SetQualityLvl() {
    QualityManager::ChangeQuality(QualityLvl, ApplyNow);
}

}  // namespace Game::GlobalComponent::Quality
