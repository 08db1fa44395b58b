#pragma once
// The settings slider for traffic density: shows the stored pedestrian cap and sets both the car
// and the pedestrian caps when moved.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Slider;
}

namespace Game::Traffic {

class TrafficSlider : public engine::Behaviour {
public:
    // The slider of the settings (one at a time).
    static inline engine::Weak<engine::Slider> DensitySlider;

    void Awake() override;
    void Start() override { UpdteValue(); }
    // The slider shows the stored pedestrian cap (also after every cap change).
    static void UpdteValue();
    // The slider's change: both caps become the value cut to an integer.
    void ChangeDensity(float density);
};

}  // namespace Game::Traffic
