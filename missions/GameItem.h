#pragma once
// Everything the shop sells or the game hands out is an item of the catalogue, keyed by its id.
#include "engine/scene/Behaviour.h"
#include "missions/ItemsTypes.h"
#include "missions/ShopVariables.h"

namespace Game::Items {

class GameItem : public engine::Behaviour {
public:
    int ID = 0;
    ItemsTypes Type = ItemsTypes::None;
    Items::ShopVariables ShopVariables;

    // Once, when the catalogue is assembled.
    virtual void Init() {}
};

}  // namespace Game::Items
