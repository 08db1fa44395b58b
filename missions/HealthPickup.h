#pragma once
#include "missions/PickUp.h"
#include "missions/PickUpManager.h"

namespace Game::PickUps {

// A health pack of a size: a share of the player's maximum health.
class HealthPickup : public PickUp {
public:
    PickUpManager::HealthPackType HealthPackType = PickUpManager::HealthPackType::Small;

    // 0.2, 0.4 or 0.8 of the maximum.
    static float Fraction(PickUpManager::HealthPackType type);
    // At full health nothing happens and the pack stays in the world.
    void TakePickUp() override;
};

}  // namespace Game::PickUps
