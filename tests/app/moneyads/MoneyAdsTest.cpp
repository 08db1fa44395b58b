// The money and gems help: what a granted offer adds, the plain money copy that wins at the next
// start, and the feed line.
#include "app/MoneyAds.h"

#include "engine/prefs/Prefs.h"
#include "hud/InGameLogManager.h"
#include "tests/player/ProgressFixture.h"

namespace {

using Game::Character::PlayerInfoManager;
using Game::GlobalComponent::InGameLogManager;
using Game::GlobalComponent::HelpfulAds::MoneyAds;

class MoneyAdsTest : public player_test::ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        Load("Game");
        // Pins the VIP level, so the expected amounts are those of level 0.
        PlayerInfoManager::SetVipLevel(0);
        feed = engine::GameObject::Create("Feed")->AddComponent<InGameLogManager>();
        ads = engine::GameObject::Create("MoneyAds")->AddComponent<MoneyAds>();
    }
    InGameLogManager* feed = nullptr;
    MoneyAds* ads = nullptr;
};

TEST_F(MoneyAdsTest, MoneyHelpPaysWritesThePlainCopyAndFeedsTheAmount) {
    const int before = PlayerInfoManager::Money();
    ads->HelpAccepted();
    EXPECT_EQ(PlayerInfoManager::Money(), before + 300);
    // The default of -1 makes a missing plain copy fail the check instead of passing for a
    // balance.
    EXPECT_EQ(engine::Prefs::GetInt("Money", -1), before + 300);
    ASSERT_EQ(feed->MessageStack().size(), 1u);
    EXPECT_EQ(feed->MessageStack()[0].text, "300$");
    // After the restart the balance has to come from what was stored, not from the values held in
    // memory.
    Restart();
    EXPECT_EQ(PlayerInfoManager::Money(), before + 300);
}

TEST_F(MoneyAdsTest, GemsHelpAddsGemsAndNothingElse) {
    ads->ByGems = true;
    // With ByGems set, this same field is the number of gems: 5 here raises gems by 5 and leaves
    // the money as it was.
    ads->AddedMoney = 5;
    const int money = PlayerInfoManager::Money();
    const int gems = PlayerInfoManager::Gems();
    ads->HelpAccepted();
    EXPECT_EQ(PlayerInfoManager::Gems(), gems + 5);
    EXPECT_EQ(PlayerInfoManager::Money(), money);
    // The gem branch writes no feed line, unlike the money branch with its "300$".
    EXPECT_TRUE(feed->MessageStack().empty());
    Restart();
    EXPECT_EQ(PlayerInfoManager::Gems(), gems + 5);
}

}  // namespace
