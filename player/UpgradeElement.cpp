#include "player/UpgradeElement.h"

#include "player/PlayerInfoManager.h"
#include "player/StatsManager.h"
#include "player/UpgradeManager.h"

namespace Game::Character::Stats {

void UpgradeElement::Start() {
    shownLevel = StatsManager::GetStat(stat);
    engine::Weak<UpgradeElement> self(this);
    if (auto* info = PlayerInfoManager::Instance())
        info->AddOnValueChangedEvent(PlayerInfoType::UpgradePoints, [self](int) {
            if (auto* e = self.Get()) e->UpdateImage();
        });
    UpdateImage();
}

void UpgradeElement::OnEnable() { UpdateImage(); }

bool UpgradeElement::IsCanRaise() const {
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

void UpgradeElement::UpdateImage() { buttonAlpha = IsCanRaise() ? 1.f : DimmedAlpha; }

}  // namespace Game::Character::Stats
