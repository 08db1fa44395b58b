#pragma once
// An ammunition item: the reserve of its type is kept by the ammunition manager.
#include "combat/AmmoTypes.h"
#include "missions/GameItem.h"

namespace Game::Items {

class GameItemAmmo : public GameItem {
public:
    GameItemAmmo() { Type = ItemsTypes::PatronContainer; }

    Game::Weapons::AmmoTypes AmmoType = Game::Weapons::AmmoTypes::None;

    // Asks for the reserve of its type.
    void Init() override;
};

}  // namespace Game::Items
