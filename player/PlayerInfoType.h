/*
 * Names the progress values and pairs each with its text in a compile-time table, used to walk the
 * types and to build storage keys.
 */
#pragma once
// The player's persistent progress values; each is stored under its name followed by "PlayerInfo".
#include "core/EnumNames.h"

#include <array>

namespace Game::Character {

// A new value also needs a row below, since loading walks that table.
enum class PlayerInfoType {
    Money = 0,
    Gems = 1,
    Experience = 2,
    LvL = 3,
    VipLvL = 4,
    UpgradePoints = 5,
    AllReceivedGems = 6,
    TotalReceivedMoney = 7,
    TotalSpentMoney = 8,
    TotalTimeInGame = 9,
};

}  // namespace Game::Character

template <>
struct EnumTable<Game::Character::PlayerInfoType> {
    using P = Game::Character::PlayerInfoType;
    // The text is part of the storage key, so renaming an entry leaves its saved value unread.
    static constexpr std::array<EnumEntry<P>, 10> kEntries = {{
        {P::Money, "Money"},
        {P::Gems, "Gems"},
        {P::Experience, "Experience"},
        {P::LvL, "LvL"},
        {P::VipLvL, "VipLvL"},
        {P::UpgradePoints, "UpgradePoints"},
        {P::AllReceivedGems, "AllReceivedGems"},
        {P::TotalReceivedMoney, "TotalReceivedMoney"},
        {P::TotalSpentMoney, "TotalSpentMoney"},
        {P::TotalTimeInGame, "TotalTimeInGame"},
    }};
};
