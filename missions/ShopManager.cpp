#include "missions/ShopManager.h"

#include "core/BaseProfile.h"

namespace Game::Shop {

void ShopManager::ClearBI(bool coinsOnly) {
    core::BaseProfile::ClearArray(BoughtItemsKeysName);
    if (!coinsOnly) core::BaseProfile::ClearArray(GemsBoughtItemsKeysName);
}

}  // namespace Game::Shop
