#pragma once
#include "missions/PickUp.h"

namespace Game::PickUps {

// Stamina for the player; the effect comes with the player's stats.
class EnergyPickup : public PickUp {
public:
    float enegryCountInPickUp = 35.f;
};

}  // namespace Game::PickUps
