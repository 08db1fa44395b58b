#pragma once
// The far clip plane setting (100..650): follows every quality change.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <cstdint>

namespace engine {
class Slider;
}

namespace Game::GlobalComponent::Quality {

class QualitySlider : public engine::Behaviour {
public:
    // Applies to the camera at once; otherwise only stored for the next scene.
    bool ApplyNow = false;

    void Awake() override;
    void OnEnable() override { UpdateSlider(); }
    void OnDestroy() override;
    void UpdateSlider();
    void ChangeValue(float value);

    engine::Slider* Slider() const { return slider_.Get(); }

private:
    engine::Weak<engine::Slider> slider_;
    uint64_t listener_ = 0;
};

}  // namespace Game::GlobalComponent::Quality
