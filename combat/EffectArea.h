#pragma once
// A damage area placed in the city or left by a projectile; the sector streaming switches the
// placed ones with their sectors.
#include "engine/scene/Behaviour.h"

namespace Game::Effects {

class EffectArea : public engine::Behaviour {};

}  // namespace Game::Effects
