/*
 * Keeps the bought counts in the profile store as two parallel integer arrays per currency, joined
 * into one map per currency on loading. The store is the truth: lookups and SetBIValue reload both
 * maps first, so a change made in memory and not yet stored by SaveBI is lost at the next call.
 */
#include "missions/ShopManager.h"

#include "core/BaseProfile.h"

#include <vector>

namespace Game::Shop {

namespace {

std::map<int32_t, int32_t> LoadMap(const char* keysName, const char* valuesName) {
    const auto keys = core::BaseProfile::ResolveArray<int32_t>(keysName);
    const auto values = core::BaseProfile::ResolveArray<int32_t>(valuesName);
    std::map<int32_t, int32_t> out;
    // Pairing stops at the shorter array, so clearing the keys alone already makes the map load
    // empty. Of duplicate keys the last value wins.
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i) out[keys[i]] = values[i];
    return out;
}

void SaveMap(const std::map<int32_t, int32_t>& map, const char* keysName, const char* valuesName) {
    std::vector<int32_t> keys, values;
    for (const auto& [k, v] : map) {
        keys.push_back(k);
        values.push_back(v);
    }
    core::BaseProfile::StoreArray(keys, keysName);
    core::BaseProfile::StoreArray(values, valuesName);
}

}  // namespace

void ShopManager::ClearBI(bool coinsOnly) {
    core::BaseProfile::ClearArray(BoughtItemsKeysName);
    if (!coinsOnly) core::BaseProfile::ClearArray(GemsBoughtItemsKeysName);
}

void ShopManager::LoadBI() {
    BoughtItemsCoins = LoadMap(BoughtItemsKeysName, BoughtItemsValuesName);
    BoughtItemsGems = LoadMap(GemsBoughtItemsKeysName, GemsBoughtItemsValuesName);
}

void ShopManager::SaveBI() {
    SaveMap(BoughtItemsCoins, BoughtItemsKeysName, BoughtItemsValuesName);
    SaveMap(BoughtItemsGems, GemsBoughtItemsKeysName, GemsBoughtItemsValuesName);
}

int ShopManager::GetBIValue(int id, bool inGems) {
    LoadBI();
    const auto& map = inGems ? BoughtItemsGems : BoughtItemsCoins;
    auto it = map.find(id);
    return it == map.end() ? 0 : it->second;
}

void ShopManager::SetBIValue(int id, int value) {
    // Loading first keeps the other entries, since SaveBI rewrites both currencies whole.
    LoadBI();
    BoughtItemsCoins[id] = value;
    SaveBI();
}

bool ShopManager::BoughtAlredy(int id, bool inGems) {
    LoadBI();
    return (inGems ? BoughtItemsGems : BoughtItemsCoins).count(id) > 0;
}

}  // namespace Game::Shop
