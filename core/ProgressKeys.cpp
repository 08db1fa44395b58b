/*
 * Builds lists of stored progress keys from enum entry names, so the lists follow the enums. The
 * stat, weapon and quest lists use the bare names, while the progress values come from a fixed
 * selection with a suffix added.
 */
#include "core/ProgressKeys.h"

#include "combat/WeaponNameList.h"
#include "missions/QwestProfileList.h"
#include "player/PlayerInfoType.h"
#include "player/StatsList.h"

namespace core::progress_keys {

namespace {

// Copies the names into owned strings, in the order EnumEntries yields them.
template <typename E>
std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : EnumEntries<E>()) names.emplace_back(e.name);
    return names;
}

}  // namespace

std::vector<std::string> StatNames() {
    return Names<Game::Character::Stats::StatsList>();
}
std::vector<std::string> WeaponNames() {
    return Names<Game::Shop::WeaponNameList>();
}
std::vector<std::string> QuestKeys() {
    return Names<Game::GlobalComponent::Qwest::QwestProfileList>();
}

std::vector<std::string> ClearedProgressValues() {
    using Game::Character::PlayerInfoType;
    // Money becomes "MoneyPlayerInfo", the same text as kMoney. AllReceivedGems is not in this
    // selection, so its key survives a full reset.
    std::vector<std::string> keys;
    for (PlayerInfoType t : {PlayerInfoType::Money, PlayerInfoType::Gems, PlayerInfoType::Experience,
                             PlayerInfoType::LvL, PlayerInfoType::VipLvL, PlayerInfoType::UpgradePoints})
        keys.push_back(std::string(EnumName(t)) + "PlayerInfo");
    return keys;
}

}  // namespace core::progress_keys
