/*
 * Gives the ammunition kinds fixed numbers and turns each into its name, which AmmoManager uses to
 * name the container objects it creates. None is -1, so the real kinds count up from 0 without a
 * gap.
 */
#pragma once
// The kinds of reserve ammunition.
#include <string_view>

namespace Game::Weapons {

enum class AmmoTypes {
    None = -1,
    mm9 = 0,
    Magnum357 = 1,
    NATO556mm = 2,
    mm762 = 3,
    cal12 = 4,
    Rocket = 5,
    HomingRocket = 6,
    Grenade = 7,
    Battery = 8,
    HVBattery = 9,
};

constexpr std::string_view AmmoTypeName(AmmoTypes type) {
    switch (type) {
        case AmmoTypes::None:
            return "None";
        case AmmoTypes::mm9:
            return "mm9";
        case AmmoTypes::Magnum357:
            return "Magnum357";
        case AmmoTypes::NATO556mm:
            return "NATO556mm";
        case AmmoTypes::mm762:
            return "mm762";
        case AmmoTypes::cal12:
            return "cal12";
        case AmmoTypes::Rocket:
            return "Rocket";
        case AmmoTypes::HomingRocket:
            return "HomingRocket";
        case AmmoTypes::Grenade:
            return "Grenade";
        case AmmoTypes::Battery:
            return "Battery";
        case AmmoTypes::HVBattery:
            return "HVBattery";
    }
    // Reached for a number cast to the enum that matches no enumerator; the caller gets an empty
    // view.
    return {};
}

}  // namespace Game::Weapons
