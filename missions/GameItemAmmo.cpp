/*
 * Asks the ammunition manager for this item's container, or does nothing without a manager.
 */
#include "missions/GameItemAmmo.h"

#include "combat/AmmoManager.h"

namespace Game::Items {

void GameItemAmmo::Init() {
    if (AmmoManager* ammo = AmmoManager::Instance()) ammo->CreateContainer(this);
}

}  // namespace Game::Items
