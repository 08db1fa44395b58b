// What a reward gives and the feed lines it writes.
#include "missions/UniversalReward.h"

#include "combat/FactionsManager.h"
#include "hud/InGameLogManager.h"
#include "player/LevelManager.h"
#include "tests/player/ProgressFixture.h"

namespace {

using Game::Character::PlayerInfoManager;
using Game::GlobalComponent::InGameLogManager;
using Game::GlobalComponent::Qwest::UniversalReward;

// Gives rewards inside a loaded game scene and measures what changes. SetUp has to fill
// sceneExtras before Load, because the level manager, the feed and the factions manager are
// created from it. Balances and standings are compared as differences around GiveReward, so the
// starting amounts do not matter.
class RewardTest : public player_test::ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        sceneExtras = [](engine::Scene&) {
            engine::GameObject::Create("LevelManager")->AddComponent<Game::Character::Stats::LevelManager>();
            engine::GameObject::Create("Feed")->AddComponent<InGameLogManager>();
            engine::GameObject::Create("FactionsManager")->AddComponent<Game::Factions::FactionsManager>();
        };
        Load("Game");
    }
    std::vector<std::string> Feed() {
        std::vector<std::string> out;
        for (const auto& line : InGameLogManager::Instance()->MessageStack()) out.push_back(line.text);
        return out;
    }
};

TEST_F(RewardTest, EachPartIsGivenWithItsFeedLine) {
    struct Case {
        const char* name;
        UniversalReward reward;
        int vip;
        int money, gems, experience;
        std::vector<std::string> feed;
    };
    std::vector<Case> cases(3);
    cases[0] = {"money", {}, 0, 100, 0, 0, {"100$"}};
    cases[0].reward.MoneyReward = 100;
    // At VIP level 1 the line shows a bonus of 0.5, a tenth of the 5 gems, yet the balance grows
    // by 5 only.
    cases[1] = {"gems at face value, the bonus only shown", {}, 1, 0, 5, 0, {"+5 +0.5 Gems"}};
    cases[1].reward.MoneyReward = 5;
    cases[1].reward.RewardInGems = true;
    // Here the bonus is really paid: 50 plus a fifth of it, 10, raises the experience by 60.
    cases[2] = {"experience with the VIP bonus", {}, 1, 0, 0, 60, {"+50 +10 EXP"}};
    cases[2].reward.ExperienceReward = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each case before the balances are read, as the level would otherwise carry over
        // from the case before.
        PlayerInfoManager::SetVipLevel(c.vip);
        const int money = PlayerInfoManager::Money();
        const int gems = PlayerInfoManager::Gems();
        const int experience = PlayerInfoManager::Experience();
        // The feed keeps the lines of earlier cases, so only those from this index on belong to
        // the current one: the second case starts at 1, the third at 2.
        const size_t lines = Feed().size();
        EXPECT_TRUE(c.reward.IsHaveReward());
        c.reward.GiveReward();
        EXPECT_EQ(PlayerInfoManager::Money() - money, c.money);
        EXPECT_EQ(PlayerInfoManager::Gems() - gems, c.gems);
        EXPECT_EQ(PlayerInfoManager::Experience() - experience, c.experience);
        const std::vector<std::string> feed = Feed();
        EXPECT_EQ(std::vector<std::string>(feed.begin() + static_cast<std::ptrdiff_t>(lines), feed.end()),
                  c.feed);
    }
}

TEST_F(RewardTest, AStandingChangeAloneIsARewardWithoutAFeedLine) {
    UniversalReward empty;
    EXPECT_FALSE(empty.IsHaveReward());
    UniversalReward relation;
    // No money, gems or experience is set, so IsHaveReward must be answering for the relation list
    // alone.
    relation.RelationRewards = {{Game::Factions::Faction::Gang, 5.f}};
    EXPECT_TRUE(relation.IsHaveReward());
    auto* factions = Game::Factions::FactionsManager::Instance();
    // Read first, because the check is for a rise of 5 over whatever standing the scene starts
    // with.
    const float before = factions->GetPlayerRelationsValue(Game::Factions::Faction::Gang);
    relation.GiveReward();
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Game::Factions::Faction::Gang), before + 5.f);
    EXPECT_TRUE(Feed().empty());
}

}  // namespace
