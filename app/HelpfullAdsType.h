#pragma once
#include "core/EnumNames.h"

#include <array>

namespace Game::GlobalComponent::HelpfulAds {

// The kinds of help the game offers in exchange for watching an ad.
enum class HelpfullAdsType {
    None = 0,
    Heal = 1,
    Time = 2,
    Stamina = 3,
    VehicleRepair = 4,
    Money = 5,
    Ammo = 6,
    FreeMoney = 7,
    FreeGems = 8,
};

// How a shown ad ended.
enum class AdsResult { Finished, Skipped, Failed };

}  // namespace Game::GlobalComponent::HelpfulAds

template <>
struct EnumTable<Game::GlobalComponent::HelpfulAds::HelpfullAdsType> {
    using H = Game::GlobalComponent::HelpfulAds::HelpfullAdsType;
    static constexpr std::array<EnumEntry<H>, 9> kEntries = {{
        {H::None, "None"},
        {H::Heal, "Heal"},
        {H::Time, "Time"},
        {H::Stamina, "Stamina"},
        {H::VehicleRepair, "VehicleRepair"},
        {H::Money, "Money"},
        {H::Ammo, "Ammo"},
        {H::FreeMoney, "FreeMoney"},
        {H::FreeGems, "FreeGems"},
    }};
};
