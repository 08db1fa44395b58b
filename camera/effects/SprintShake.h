#pragma once
// The light tremble while sprinting (played looped by the player).
#include "camera/effects/NoiseShake.h"

namespace Game::Character::Effects {

class SprintShake final : public NoiseShake {};

}  // namespace Game::Character::Effects
