#pragma once
// The money or gems help offer (also the free-money and free-gems buttons).
#include "app/HelpfulAds.h"

namespace Game::GlobalComponent::HelpfulAds {

class MoneyAds : public HelpfulAds {
public:
    HelpfullAdsType AdsType = HelpfullAdsType::Money;
    int AddedMoney = 300;
    bool ByGems = false;

    HelpfullAdsType HelpType() const override { return AdsType; }
    // Gems or money grow by AddedMoney; money also refreshes its plain copy and the feed.
    void HelpAccepted() override;
};

}  // namespace Game::GlobalComponent::HelpfulAds
