/*
 * Holds the shown value and its bound, and asks the derived display to redraw whenever the value
 * is set.
 */
#include "player/CharacterStatDisplay.h"

#include "engine/math/Scalar.h"

namespace Game::Character {

void CharacterStatDisplay::Awake() {
    if (DoSlowUpdate && SlowUpdateRate > 0.f)
        Invoke("UpdateDisplayValue", SlowUpdateRate, [this] { UpdateDisplayValue(); }, SlowUpdateRate);
}

void CharacterStatDisplay::Setup(float newMax, float newCurrent) {
    // The bound goes first because SetCurrent clamps to it: 150 of 200 would show as 100 under an
    // old bound of 100.
    SetMax(newMax);
    SetCurrent(newCurrent);
}

void CharacterStatDisplay::SetCurrent(float value) {
    current = max > 0.f ? engine::math::Clamp(value, 0.f, max) : value;
    UpdateDisplayValue();
}

void CharacterStatDisplay::SetMax(float value) {
    if (value > 0.f) max = value;
}

}  // namespace Game::Character
