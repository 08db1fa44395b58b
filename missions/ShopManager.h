#pragma once
// The shop: buying with money or gems, and the bought count of every item per currency.
#include "engine/scene/Behaviour.h"

namespace Game::Shop {

class ShopManager : public engine::Behaviour {
public:
    static constexpr const char* BoughtItemsKeysName = "BoughtItemsKeys";
    static constexpr const char* GemsBoughtItemsKeysName = "GemsBoughtItemsKeys";

    // Forgets the stored item ids of the money purchases and, unless `coinsOnly`, of the gem
    // purchases; the counts beside them stay (the progress resets).
    static void ClearBI(bool coinsOnly = false);
};

}  // namespace Game::Shop
