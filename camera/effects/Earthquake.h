#pragma once
// A ground tremor: rotation noise.
#include "camera/effects/NoiseShake.h"

namespace Game::Character::Effects {

class Earthquake final : public NoiseShake {};

}  // namespace Game::Character::Effects
