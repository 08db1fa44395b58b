/*
 * Pays out an accepted help offer in gems or money through the player's info, and does nothing
 * when no player info exists.
 */
#include "app/MoneyAds.h"

#include "engine/prefs/Prefs.h"
#include "hud/InGameLogManager.h"
#include "player/PlayerInfoManager.h"

#include <string>

namespace Game::GlobalComponent::HelpfulAds {

void MoneyAds::HelpAccepted() {
    using Game::Character::PlayerInfoManager;
    using Game::Character::PlayerInfoType;
    auto* info = PlayerInfoManager::Instance();
    if (!info) return;
    if (ByGems) {
        info->ChangeInfoValue(PlayerInfoType::Gems, AddedMoney, false);
        return;
    }
    info->ChangeInfoValue(PlayerInfoType::Money, AddedMoney, false);
    // Read back after the change, so the copy holds the new total, while the feed below shows only
    // the added amount.
    engine::Prefs::SetInt("Money", PlayerInfoManager::Money());
    if (auto* feed = InGameLogManager::TryInstance())
        feed->RegisterNewMessage(MessageType::Money, std::to_string(AddedMoney));
}

}  // namespace Game::GlobalComponent::HelpfulAds
