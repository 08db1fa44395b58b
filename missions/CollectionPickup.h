#pragma once
// A collectible: taken once for ever; a spawn point whose template carries one is a collectible
// spawn point.
#include "missions/CollectionPickUpsManager.h"
#include "missions/PickUp.h"

#include <string>

namespace Game::PickUps {

class CollectionPickup : public PickUp {
public:
    using CollectionTypes = Game::GlobalComponent::CollectionPickUpsManager::CollectionTypes;

    CollectionTypes CollectionType = CollectionTypes::Wrenlo;
    // Only whether a sound is set matters here.
    bool collectionPickupSound = false;
    // The name shown in the feed; the set's name when empty.
    std::string m_ShowedName;

    static constexpr int CollectionMoney = 2000;

    // Booked with the collectibles, pays its money, then leaves the world as every pickup does.
    void TakePickUp() override;
};

}  // namespace Game::PickUps
