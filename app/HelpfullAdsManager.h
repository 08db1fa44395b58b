#pragma once
// Holds the help offers placed under it and answers the caller of an offer through a callback.
// Ad results may arrive on another thread; they are handed to the main thread.
#include "app/HelpfulAds.h"
#include "app/HelpfullAdsType.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <functional>
#include <vector>

namespace Game::GlobalComponent::HelpfulAds {

class HelpfullAdsManager : public engine::Behaviour {
public:
    using ResultCallback = std::function<void(bool)>;

    // Set when the object is created; none when the scene has no manager.
    static HelpfullAdsManager* Instance();

    float HelpTimerLength = 0.f;
    bool IsReady = false;

    void Awake() override;
    void OnDestroy() override;

    // One offer at a time. Not ready: the callback hears false at once. A kind without an offer
    // fails with "HelpfullAds for <kind> type not found!".
    void OfferAssistance(HelpfullAdsType type, ResultCallback callback = {});
    // The player's answer to the shown offer.
    void SelectionChoosed(bool accepted);
    // The ad's result, from any thread.
    void Callback(AdsResult result);
    HelpfulAds* GetAdsByType(HelpfullAdsType type) const;

    float LastHelpTime() const { return lastHelpTime_; }

private:
    void CallbackResolver(AdsResult result);

    std::vector<engine::Weak<HelpfulAds>> helps_;
    float lastHelpTime_ = 0.f;
    ResultCallback lastCallback_;
    engine::Weak<HelpfulAds> lastHelpfulAds_;
};

}  // namespace Game::GlobalComponent::HelpfulAds
