/*
 * Handles the taking of a collectible: it is booked with its set, pays a fixed sum, may play a
 * sound at the player, and then goes through the base pickup handling.
 */
#include "missions/CollectionPickup.h"

#include "combat/EntityManager.h"
#include "hud/InGameLogManager.h"
#include "hud/PointSoundManager.h"
#include "player/PlayerInfoManager.h"

#include <string>

namespace Game::PickUps {

void CollectionPickup::TakePickUp() {
    // Done before the base call, while the object is still in the world, because the manager finds
    // the spawn point by this object's address. An object it does not know is not booked but still
    // pays.
    if (auto* collections = Game::GlobalComponent::CollectionPickUpsManager::Instance())
        collections->ElementWasTaken(&gameObject());
    if (auto* feed = Game::GlobalComponent::InGameLogManager::TryInstance())
        feed->RegisterNewMessage(Game::GlobalComponent::MessageType::Money, std::to_string(CollectionMoney));
    if (auto* info = Game::Character::PlayerInfoManager::Instance())
        info->ChangeInfoValue(Game::Character::PlayerInfoType::Money, CollectionMoney, true);
    if (collectionPickupSound)
        if (auto* player = Game::Character::Extras::EntityManager::Instance()->Player())
            if (auto* sounds = Game::GlobalComponent::PointSoundManager::Instance())
                sounds->PlaySoundAtPoint(player->transform().Position(),
                                         Game::GlobalComponent::TypeOfSound::GetCollectionItem);
    PickUp::TakePickUp();
}

}  // namespace Game::PickUps
