/*
 * Copies an ammunition count to and from the value the shop keeps for its item. Without an item,
 * the count stays as it is.
 */
#include "combat/JointAmmoContainer.h"

#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "missions/GameItemAmmo.h"
#include "missions/ShopManager.h"

namespace Game::Weapons {

void JointAmmoContainer::SaveAmmo() {
    if (const auto* item = GameItemAmmo.Get()) Shop::ShopManager::SetBIValue(item->ID, AmmoCount());
}

void JointAmmoContainer::UpdateAmmo() {
    if (const auto* item = GameItemAmmo.Get()) ammoCount = Shop::ShopManager::GetBIValue(item->ID, false);
    // Refreshes the text only if the player's current weapon draws on this very container.
    if (WeaponController* wc = WeaponController::PlayerController())
        if (auto* ranged = dynamic_cast<RangedWeapon*>(wc->CurrentWeapon()); ranged && ranged->AmmoContainer == this)
            wc->UpdateAmmoText(ranged);
}

}  // namespace Game::Weapons
