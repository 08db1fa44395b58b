#pragma once
// The equipped set: weapons by slot key, outfit items by slot key, and the item ids of the 3 active
// and 5 passive ability slots (0 for an empty slot). Stored whole under "Loadout".
#include "core/Codec.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Shop {

struct Loadout {
    static constexpr std::string_view WeaponsKeyPrefix = "WeaponSlot";
    static constexpr size_t ActiveSlots = 3;
    static constexpr size_t PasiveSlots = 5;
    // The outfit keys in the order a new loadout lists them.
    static constexpr std::array<std::string_view, 23> SkinKeys = {"HeadID",         "FaceID",
                                                                  "BodyID",         "ArmsID",
                                                                  "ForearmsID",     "HandsID",
                                                                  "UpperLegsID",    "LowerLegsID",
                                                                  "FootsID",        "HatID",
                                                                  "GlassID",        "MaskID",
                                                                  "LeftBraceletID", "RightBraceletID",
                                                                  "LeftHuckleID",   "RightHuckleID",
                                                                  "LeftPalmID",     "RightPalmID",
                                                                  "LeftToeID",      "RightToeID",
                                                                  "ExternalBodyID", "ExternalForearmsID",
                                                                  "ExternalFootsID"};

    core::OrderedMap<std::string, int32_t> Weapons;
    core::OrderedMap<std::string, int32_t> Skin;
    std::vector<int32_t> ActiveSuperpowers;
    std::vector<int32_t> PasiveSuperpowers;

    // A new loadout: no weapons, every outfit key at 0, every ability slot empty.
    static Loadout New() {
        Loadout l;
        for (std::string_view key : SkinKeys) l.Skin[std::string(key)] = 0;
        l.ActiveSuperpowers.assign(ActiveSlots, 0);
        l.PasiveSuperpowers.assign(PasiveSlots, 0);
        return l;
    }
};

}  // namespace Game::Shop

template <>
struct core::Serial<Game::Shop::Loadout> {
    using T = Game::Shop::Loadout;
    static void Describe(RecordDescription<T>& d) {
        d.Tag("Game.Shop.Loadout")
            .Field("Weapons", &T::Weapons)
            .Field("Skin", &T::Skin)
            .Field("ActiveSuperpowers", &T::ActiveSuperpowers)
            .Field("PasiveSuperpowers", &T::PasiveSuperpowers);
    }
};
