#pragma once
#include "missions/PickUp.h"

namespace Game::PickUps {

// Money between the manager's bounds, with the VIP bonus.
class MoneyPickup : public PickUp {
public:
    void TakePickUp() override;
};

}  // namespace Game::PickUps
