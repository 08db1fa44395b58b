/*
 * Heals the player by a share of maximum health, reports that share to the feed, then lets the
 * base book the pack as taken.
 */
#include "missions/HealthPickup.h"

#include "hud/InGameLogManager.h"
#include "player/Player.h"

#include <cmath>
#include <string>

namespace Game::PickUps {

float HealthPickup::Fraction(PickUpManager::HealthPackType type) {
    switch (type) {
        case PickUpManager::HealthPackType::Medium:
            return 0.4f;
        case PickUpManager::HealthPackType::Large:
            return 0.8f;
        default:
            return 0.2f;
    }
}

void HealthPickup::TakePickUp() {
    Game::Character::Player* player = Game::Character::Player::Current();
    if (!player || player->Dead || player->Health.Current >= player->Health.Max) return;
    const float fraction = Fraction(HealthPackType);
    // The fraction of a point is dropped: with a maximum of 99, a Medium pack works out at 39.6
    // and adds 39.
    player->AddHealth(std::trunc(fraction * player->Health.Max));
    // The feed gets the pack's nominal percentage, 40 for Medium, not the points added.
    if (auto* feed = Game::GlobalComponent::InGameLogManager::TryInstance())
        feed->RegisterNewMessage(Game::GlobalComponent::MessageType::HealthPack,
                                 std::to_string(static_cast<int>(fraction * 100.f)));
    PickUp::TakePickUp();
}

}  // namespace Game::PickUps
