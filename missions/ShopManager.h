#pragma once
// The shop: buying with money or gems, and the bought count of every item per currency.
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <map>

namespace Game::Shop {

class ShopManager : public engine::Behaviour {
public:
    static constexpr const char* BoughtItemsKeysName = "BoughtItemsKeys";
    static constexpr const char* BoughtItemsValuesName = "BoughtItemsValues";
    static constexpr const char* GemsBoughtItemsKeysName = "GemsBoughtItemsKeys";
    static constexpr const char* GemsBoughtItemsValuesName = "GemsBoughtItemsValues";

    // Item id -> bought count, per currency.
    static inline std::map<int32_t, int32_t> BoughtItemsCoins;
    static inline std::map<int32_t, int32_t> BoughtItemsGems;

    // Forgets the stored item ids of the money purchases and, unless `coinsOnly`, of the gem
    // purchases; the counts beside them stay (the progress resets).
    static void ClearBI(bool coinsOnly = false);

    // Reads both maps from the store anew (missing arrays read as empty; a keys array longer
    // than its values array keeps only the pairs present in both).
    static void LoadBI();
    // Stores money keys, money values, gem keys, gem values, keys and values parallel.
    static void SaveBI();
    // The bought count, 0 when absent. Read from the store, so it is right before the shop runs.
    static int GetBIValue(int id, bool inGems);
    // Sets the money-map count (ammunition stock) and stores it.
    static void SetBIValue(int id, int value);
    static bool BoughtAlredy(int id, bool inGems = false);
};

}  // namespace Game::Shop
