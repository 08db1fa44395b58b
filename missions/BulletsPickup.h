#pragma once
#include "combat/AmmoTypes.h"
#include "missions/PickUp.h"

namespace Game::PickUps {

// One refill of a kind of reserve ammunition; the refill comes with the reserve.
class BulletsPickup : public PickUp {
public:
    Game::Weapons::AmmoTypes BulletType = Game::Weapons::AmmoTypes::mm9;
};

}  // namespace Game::PickUps
