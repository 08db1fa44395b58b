#pragma once
#include "combat/AmmoTypes.h"
#include "missions/PickUp.h"

namespace Game::PickUps {

// One refill of a kind of reserve ammunition.
class BulletsPickup : public PickUp {
public:
    Game::Weapons::AmmoTypes BulletType = Game::Weapons::AmmoTypes::mm9;

    void TakePickUp() override;
};

}  // namespace Game::PickUps
