#pragma once
// The clothes kind of outfit item.
#include "missions/GameItemSkin.h"

namespace Game::Items {

class GameItemClothes : public GameItemSkin {
public:
    GameItemClothes() { Type = ItemsTypes::Clothes; }
};

}  // namespace Game::Items
