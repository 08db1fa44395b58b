#pragma once
// Base of the on-screen bars and texts that show a CharacterStat.
#include "engine/scene/Behaviour.h"

namespace Game::Character {

class CharacterStatDisplay : public engine::Behaviour {
public:
    // Editor settings: refresh periodically, every SlowUpdateRate seconds.
    bool DoSlowUpdate = false;
    float SlowUpdateRate = 0.5f;

    void Awake() override;

    // A max of 0 or less leaves the shown bound as it is.
    void Setup(float max, float current);
    void SetCurrent(float value);
    void SetMax(float value);

    float ShownCurrent() const { return current; }
    float ShownMax() const { return max; }

    virtual void UpdateDisplayValue() = 0;
    // Reacts to a change by `amount` (for example a blink).
    virtual void OnChanged(float amount) = 0;

protected:
    float current = 0.f;
    float max = 100.f;
};

}  // namespace Game::Character
