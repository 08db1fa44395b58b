/*
 * Opens a page and pays the bonus on the first visit, with a flag in the profile shared by both
 * pages. The label is refreshed from that flag at start and after each visit.
 */
#include "hud/FollowUs.h"

#include "core/BaseProfile.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UrlOpener.h"
#include "player/PlayerInfoManager.h"

namespace Game::FollowUs {

bool FollowUs::BonusUsed() {
    return core::BaseProfile::ResolveValue<bool>("SocialBonus", false);
}

void FollowUs::UpdateText() {
    if (engine::Text* t = bonusText.Get())
        t->text = BonusUsed() ? "Follow us" : "Follow us to get bonuses " + std::to_string(bonus);
}

void FollowUs::Open(const std::string& url) {
    engine::OpenURL(url);
    if (!BonusUsed()) {
        // Once stored, this flag makes later visits to either page skip the payment.
        core::BaseProfile::StoreValue(true, "SocialBonus");
        using Game::Character::PlayerInfoManager;
        PlayerInfoManager::SetMoney(PlayerInfoManager::Money() + bonus);
        engine::Prefs::SetInt("Money", PlayerInfoManager::Money());
    }
    UpdateText();
}

void FollowUs::openVkPage() { Open(FirstPageUrl); }
void FollowUs::openFBPage() { Open(SecondPageUrl); }

}  // namespace Game::FollowUs
