/*
 * Keeps HUD texts, the experience bar and the upgrade button in step with the player's stored
 * values. On Awake each one subscribes to its value and then reads it once, because the
 * subscription reports later changes while the read supplies the starting state. Display and
 * Refresh then do the drawing from the number received.
 */
#include "hud/PlayerInfoDisplayBase.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/LevelManager.h"
#include "player/PlayerInfoManager.h"

namespace Game::UI {

using Game::Character::PlayerInfoManager;
using Game::Character::PlayerInfoType;

void PlayerInfoDisplayBase::Awake() {
    PlayerInfoManager* info = PlayerInfoManager::Instance();
    if (!info) return;
    // The handler outlives this call, so it holds a weak reference and does nothing once the
    // display is gone.
    engine::Weak<PlayerInfoDisplayBase> self(this);
    info->AddOnValueChangedEvent(GetInfoType(), [self](int value) {
        if (PlayerInfoDisplayBase* d = self.Get()) {
            d->InfoValue = value;
            d->Display();
        }
    });
    InfoValue = info->GetInfoValue(GetInfoType());
    Display();
}

void PlayerIntInfoDisplay::Display() {
    if (engine::Text* t = TextLink.Get()) t->text = BeforeText + std::to_string(InfoValue);
}

std::string PlayerExperienceDisplay::ExperienceText(int value, int need) {
    // "#" shows nothing for 0.
    return std::to_string(value) + "/" + (need == 0 ? std::string() : std::to_string(need));
}

void PlayerExperienceDisplay::Display() {
    const int need = Game::Character::Stats::LevelManager::InstanceExists()
                         ? Game::Character::Stats::LevelManager::Instance()->ExpForNextLevel
                         : 0;
    if (engine::Text* t = TextLink.Get()) t->text = ExperienceText(InfoValue, need);
    if (engine::Slider* s = SliderLink.Get()) {
        // The maximum is at least 1, so the bar keeps a non-empty range when need is 0. It is set
        // before the value, which then meets the new range.
        s->SetMaxValue(static_cast<float>(need > 0 ? need : 1));
        s->SetValue(static_cast<float>(InfoValue));
    }
}

void LevelUpedButton::Awake() {
    PlayerInfoManager* info = PlayerInfoManager::Instance();
    if (!info) return;
    engine::Weak<LevelUpedButton> self(this);
    info->AddOnValueChangedEvent(PlayerInfoType::UpgradePoints, [self](int points) {
        if (LevelUpedButton* b = self.Get()) b->Refresh(points);
    });
    Refresh(info->GetInfoValue(PlayerInfoType::UpgradePoints));
}

void LevelUpedButton::Refresh(int points) {
    const bool show = points > 0;
    if (gameObject().ActiveSelf() != show) gameObject().SetActive(show);
}

}  // namespace Game::UI
