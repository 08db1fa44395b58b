#pragma once
// What a quest or an achievement gives: experience, money or gems, one catalogue item and changes
// of the player's standings.
#include "combat/Faction.h"

#include <vector>

namespace Game::GlobalComponent::Qwest {

class FactionRelationReward {
public:
    Game::Factions::Faction Faction = Game::Factions::Faction::NoneFaction;
    // Positive improves the standing.
    float ChangeRelationValue = 0.f;
};

class UniversalReward {
public:
    int ExperienceReward = 0;
    // Money, or gems when RewardInGems.
    int MoneyReward = 0;
    bool RewardInGems = false;
    int ItemRewardID = 0;
    std::vector<FactionRelationReward> RelationRewards;

    bool IsHaveReward() const;
    // Money or gems, experience, the item, the standings, in that order, each with its feed line.
    void GiveReward() const;
};

}  // namespace Game::GlobalComponent::Qwest
