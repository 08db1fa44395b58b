/*
 * Pays out a reward by handing its parts to the managers of money, experience and standings, with
 * a feed line for the first two. A manager that is absent skips its own part and the rest still
 * goes through. The VIP bonus appears in the feed text, while the managers are passed the plain
 * amount.
 */
#include "missions/UniversalReward.h"

#include "combat/FactionsManager.h"
#include "hud/InGameLogManager.h"
#include "missions/ItemsManager.h"
#include "player/LevelManager.h"
#include "player/PlayerInfoManager.h"

#include <fmt/format.h>

#include <string>

namespace Game::GlobalComponent::Qwest {

using Game::Character::PlayerInfoManager;
using Game::Character::PlayerInfoType;

namespace {
void Feed(MessageType type, const std::string& text) {
    if (auto* feed = InGameLogManager::TryInstance()) feed->RegisterNewMessage(type, text);
}

// The amount, and " +" with the VIP bonus when the player has a VIP level.
std::string WithVipBonus(int amount, PlayerInfoType type) {
    std::string text = std::to_string(amount);
    const int vip = PlayerInfoManager::VipLevel();
    if (vip >= 1) {
        // The bonus is a percentage per VIP level: a multiplier of 5 at level 2 makes 10 percent,
        // so an amount of 300 shows a bonus of 30.
        const float percent =
            PlayerInfoManager::ItemDefaultValues().at(type).vipMultipler * static_cast<float>(vip);
        text += fmt::format(" +{}", percent * static_cast<float>(amount) / 100.f);
    }
    return text;
}

Game::Items::GameItem* RewardItem(int id) {
    auto* catalogue = Game::Items::ItemsManager::Instance();
    return catalogue ? catalogue->GetItem(id) : nullptr;
}
}  // namespace

bool UniversalReward::IsHaveReward() const {
    return MoneyReward > 0 || ExperienceReward > 0 || RewardItem(ItemRewardID) || !RelationRewards.empty();
}

void UniversalReward::GiveReward() const {
    PlayerInfoManager* info = PlayerInfoManager::Instance();
    if (MoneyReward >= 1 && info) {
        Feed(RewardInGems ? MessageType::Gems : MessageType::Money,
             WithVipBonus(MoneyReward, PlayerInfoType::Money));
        if (RewardInGems)
            info->ChangeInfoValue(PlayerInfoType::Gems, MoneyReward, false);
        else
            info->ChangeInfoValue(PlayerInfoType::Money, MoneyReward, true);
    }
    if (ExperienceReward >= 1) {
        // The line is worded before the experience goes in, so it shows the bonus of the VIP level
        // held at that moment.
        const std::string text = WithVipBonus(ExperienceReward, PlayerInfoType::Experience);
        if (auto* levels = Game::Character::Stats::LevelManager::TryInstance())
            levels->AddExperience(ExperienceReward, true);
        Feed(MessageType::Experience, text);
    }
    // The item is given through the shop's give, which comes with the shop.
    if (!RelationRewards.empty())
        if (auto* factions = Game::Factions::FactionsManager::TryInstance()) {
            // The changes are applied one by one, then a single save after the loop covers them.
            for (const auto& r : RelationRewards)
                factions->ChangePlayerRelations(r.Faction, r.ChangeRelationValue);
            factions->SavePlayerRelations();
        }
}

}  // namespace Game::GlobalComponent::Qwest
