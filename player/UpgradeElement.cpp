/*
 * Drives one stat's upgrade button. Start draws the stored level and follows upgrade-point
 * changes; a press goes to the scene's UpgradeManager, which calls ShowLevel back after a
 * purchase. The image's opacity is worked out again from IsCanRaise at each of these moments and
 * on enabling.
 */
#include "player/UpgradeElement.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "player/PlayerInfoManager.h"
#include "player/StatsManager.h"
#include "player/UpgradeManager.h"

namespace Game::Character::Stats {

void UpgradeElement::Start() {
    ShowLevel(StatsManager::GetStat(stat));
    // The callback holds a weak handle, so a points change after this element is gone finds null
    // and does nothing.
    engine::Weak<UpgradeElement> self(this);
    if (auto* info = PlayerInfoManager::Instance())
        info->AddOnValueChangedEvent(PlayerInfoType::UpgradePoints, [self](int) {
            if (auto* e = self.Get()) e->UpdateImage();
        });
    UpdateImage();
}

void UpgradeElement::OnEnable() { UpdateImage(); }

bool UpgradeElement::IsCanRaise() const {
    // With no manager the level condition is skipped and one upgrade point is enough.
    auto* manager = UpgradeManager::Instance();
    return PlayerInfoManager::UpgradePoints() > 0 && (!manager || manager->EnoughLevelForStatUping(*this));
}

void UpgradeElement::Upgrade() {
    if (auto* manager = UpgradeManager::Instance()) manager->Upgrade(*this);
    UpdateImage();
}

void UpgradeElement::SwitchButton() {
    if (auto* manager = UpgradeManager::Instance()) manager->SwitchBackground(panel);
}

void UpgradeElement::ShowLevel(int level) {
    shownLevel = level;
    if (engine::Slider* bar = progressBar.Get()) bar->SetValueWithoutNotify(static_cast<float>(level));
}

void UpgradeElement::UpdateImage() {
    buttonAlpha = IsCanRaise() ? 1.f : DimmedAlpha;
    if (engine::Image* image = ButtonImage.Get()) image->color = {1.f, 1.f, 1.f, buttonAlpha};
}

}  // namespace Game::Character::Stats
