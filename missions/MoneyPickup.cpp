/*
 * Draws a random amount from 80 to 120, credits it to the player, shows the drawn amount in the
 * feed and hands over to the base taking.
 */
#include "missions/MoneyPickup.h"

#include "engine/core/Random.h"
#include "hud/InGameLogManager.h"
#include "missions/PickUpManager.h"
#include "player/PlayerInfoManager.h"

#include <string>

namespace Game::PickUps {

void MoneyPickup::TakePickUp() {
    const int amount = engine::Random::RangeInclusive(PickUpManager::MinMoney, PickUpManager::MaxMoney);
    if (auto* info = Game::Character::PlayerInfoManager::Instance())
        info->ChangeInfoValue(Game::Character::PlayerInfoType::Money, amount, true);
    if (auto* feed = Game::GlobalComponent::InGameLogManager::TryInstance())
        feed->RegisterNewMessage(Game::GlobalComponent::MessageType::Money, std::to_string(amount));
    // Comes last because the base gives the object back to the pool or destroys it.
    PickUp::TakePickUp();
}

}  // namespace Game::PickUps
