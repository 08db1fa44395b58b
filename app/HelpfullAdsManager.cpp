/*
 * Offers a help to the player and reports the outcome through the caller's callback.
 * OfferAssistance stores the chosen help and the callback, then the dialog answers through
 * SelectionChoosed. A refusal ends the offer there, while an acceptance leaves both stored until
 * Callback brings the ad's result and CallbackResolver grants or denies the help on the main
 * thread.
 */
#include "app/HelpfullAdsManager.h"

#include "core/MainThreadExecuter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "hud/UniversalYesNoPanel.h"

#include <stdexcept>
#include <string>

namespace Game::GlobalComponent::HelpfulAds {

namespace {
engine::Weak<HelpfullAdsManager>& Registered() {
    // Created on first use, so it does not depend on the initialization order of other globals.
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
    // Backdated by the whole timer, so the wait already counts as over at the start: at time 10
    // with a length of 60 this stores -50.
    lastHelpTime_ = static_cast<float>(engine::Time::Now()) - HelpTimerLength;
}

void HelpfullAdsManager::OnDestroy() {
    // A manager that registered later keeps its place when an older one is destroyed.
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
    // The player answers in the shared dialog; without one the offer waits for SelectionChoosed.
    if (Game::UI::UniversalYesNoPanel* dialog = Game::UI::UniversalYesNoPanel::Instance()) {
        // The dialog may outlive this manager, so its buttons hold a weak reference instead of
        // this.
        engine::Weak<HelpfullAdsManager> self(this);
        dialog->DisplayOffer(
            std::nullopt, ads->Message,
            [self] {
                if (HelpfullAdsManager* m = self.Get()) m->SelectionChoosed(true);
            },
            [self] {
                if (HelpfullAdsManager* m = self.Get()) m->SelectionChoosed(false);
            },
            false);
    }
}

void HelpfullAdsManager::SelectionChoosed(bool accepted) {
    lastHelpTime_ = static_cast<float>(engine::Time::Now());
    // The callback stays stored here, because the answer to the caller depends on the ad's result.
    if (accepted) return;
    // Answered: a late ad result must not grant a declined offer.
    ResultCallback callback = std::move(lastCallback_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    lastCallback_ = nullptr;
    lastHelpfulAds_.Reset();
    if (callback) callback(false);
}

void HelpfullAdsManager::Callback(AdsResult result) {
    // The manager may be gone by the time the main thread gets to it.
    engine::Weak<HelpfullAdsManager> self(this);
    MainThreadExecuter::Run([self, result] {
        if (HelpfullAdsManager* m = self.Get()) m->CallbackResolver(result);
    });
}

void HelpfullAdsManager::CallbackResolver(AdsResult result) {
    // The offer is taken out of the members before anything is called, so a callback that makes a
    // new offer does not have it erased, and a second result finds nothing to grant.
    ResultCallback callback = std::move(lastCallback_);
    HelpfulAds* ads = lastHelpfulAds_.Get();
    lastCallback_ = nullptr;
    lastHelpfulAds_.Reset();
    // A result with no offer waiting (declined or already answered) grants nothing.
    if (!callback && !ads) return;
    if (result == AdsResult::Finished) {
        if (ads) ads->HelpAccepted();
        if (callback) callback(true);
    } else if (callback) {
        callback(false);
    }
}

}  // namespace Game::GlobalComponent::HelpfulAds
