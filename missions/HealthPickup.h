#pragma once
#include "missions/PickUp.h"
#include "missions/PickUpManager.h"

namespace Game::PickUps {

// A health pack of a size; its effect on the player's body comes with the body.
class HealthPickup : public PickUp {
public:
    PickUpManager::HealthPackType HealthPackType = PickUpManager::HealthPackType::Small;
};

}  // namespace Game::PickUps
