#pragma once
// A weapon item: the weapon template the player's controller puts into a slot.
#include "engine/scene/Object.h"
#include "missions/GameItem.h"

namespace engine {
class GameObject;
}

namespace Game::Items {

class GameItemWeapon : public GameItem {
public:
    GameItemWeapon() { Type = ItemsTypes::Weapon; }
    engine::Weak<engine::GameObject> Weapon;
};

}  // namespace Game::Items
