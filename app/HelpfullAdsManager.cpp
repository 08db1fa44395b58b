#include "app/HelpfullAdsManager.h"

#include "core/MainThreadExecuter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <stdexcept>
#include <string>

namespace Game::GlobalComponent::HelpfulAds {

namespace {
engine::Weak<HelpfullAdsManager>& Registered() {
    static engine::Weak<HelpfullAdsManager> instance;
    return instance;
}
}  // namespace

HelpfullAdsManager* HelpfullAdsManager::Instance() {
    return Registered().Get();
}

void HelpfullAdsManager::Awake() {
    Registered() = this;
    for (HelpfulAds* h : gameObject().GetComponentsInChildren<HelpfulAds>(true)) helps_.emplace_back(h);
    lastHelpTime_ = static_cast<float>(engine::Time::Now()) - HelpTimerLength;
}

void HelpfullAdsManager::OnDestroy() {
    if (Registered().Get() == this) Registered().Reset();
}

HelpfulAds* HelpfullAdsManager::GetAdsByType(HelpfullAdsType type) const {
    for (const auto& h : helps_)
        if (HelpfulAds* a = h.Get(); a && a->HelpType() == type) return a;
    return nullptr;
}

void HelpfullAdsManager::OfferAssistance(HelpfullAdsType type, ResultCallback callback) {
    if (!IsReady) {
        if (callback) callback(false);
        return;
    }
    HelpfulAds* ads = GetAdsByType(type);
    if (!ads) throw std::runtime_error("HelpfullAds for " + std::string(EnumName(type)) + " type not found!");
    lastHelpfulAds_ = ads;
    lastCallback_ = std::move(callback);
}

void HelpfullAdsManager::SelectionChoosed(bool accepted) {
    lastHelpTime_ = static_cast<float>(engine::Time::Now());
    if (!accepted && lastCallback_) lastCallback_(false);
}

void HelpfullAdsManager::Callback(AdsResult result) {
    // The manager may be gone by the time the main thread gets to it.
    engine::Weak<HelpfullAdsManager> self(this);
    MainThreadExecuter::Run([self, result] {
        if (HelpfullAdsManager* m = self.Get()) m->CallbackResolver(result);
    });
}

void HelpfullAdsManager::CallbackResolver(AdsResult result) {
    if (result == AdsResult::Finished) {
        if (HelpfulAds* ads = lastHelpfulAds_.Get()) ads->HelpAccepted();
        if (lastCallback_) lastCallback_(true);
    } else if (lastCallback_) {
        lastCallback_(false);
    }
}

}  // namespace Game::GlobalComponent::HelpfulAds
