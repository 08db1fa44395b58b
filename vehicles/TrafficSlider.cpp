/*
 * Links a settings slider to the stored traffic caps. The slider takes its range from the
 * pedestrian limits, its moves go through ChangeDensity into both caps, and UpdteValue shows the
 * stored pedestrian cap without raising a change.
 */
#include "vehicles/TrafficSlider.h"

#include "app/QualityManager.h"
#include "engine/math/Scalar.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"

namespace Game::Traffic {

using Game::GlobalComponent::Quality::QualityManager;

void TrafficSlider::Awake() {
    engine::Slider* slider = gameObject().GetComponentInChildren<engine::Slider>(true);
    DensitySlider = slider;
    if (!slider) return;
    slider->SetMinValue(static_cast<float>(QualityManager::MinCountPedestrians));
    slider->SetMaxValue(static_cast<float>(QualityManager::MaxCountPedestrians));
    slider->SetWholeNumbers(true);
    // The listener may outlive this component, so it holds a weak reference and does nothing once
    // the component is gone.
    engine::Weak<TrafficSlider> self(this);
    slider->onValueChanged.AddListener([self](float v) {
        if (TrafficSlider* s = self.Get()) s->ChangeDensity(v);
    });
}

void TrafficSlider::UpdteValue() {
    // Showing the stored cap is not a change by the player.
    if (engine::Slider* s = DensitySlider.Get()) s->SetValueWithoutNotify(static_cast<float>(QualityManager::CountPedestrians()));
}

void TrafficSlider::ChangeDensity(float density) {
    const int value = engine::math::TruncateToInt(density);
    QualityManager::SetCountPedestrians(value);
    QualityManager::SetCountVehicles(value);
}

}  // namespace Game::Traffic
