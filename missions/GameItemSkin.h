#pragma once
// An outfit item (clothes or accessory).
#include "missions/GameItem.h"

namespace Game::Items {

class GameItemSkin : public GameItem {};

}  // namespace Game::Items
