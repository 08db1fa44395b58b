/*
 * Adds ammunition of BulletType and posts its name to the feed; either step is skipped when its
 * manager is absent, and the base pickup handling still runs last.
 */
#include "missions/BulletsPickup.h"

#include "combat/AmmoManager.h"
#include "hud/InGameLogManager.h"

#include <string>

namespace Game::PickUps {

void BulletsPickup::TakePickUp() {
    if (AmmoManager* ammo = AmmoManager::Instance()) ammo->AddAmmo(BulletType);
    if (auto* feed = Game::GlobalComponent::InGameLogManager::TryInstance())
        feed->RegisterNewMessage(Game::GlobalComponent::MessageType::Bullets,
                                 std::string(Game::Weapons::AmmoTypeName(BulletType)));
    PickUp::TakePickUp();
}

}  // namespace Game::PickUps
