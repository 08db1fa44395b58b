#pragma once
// The kinds of catalogue items.
namespace Game::Items {

enum class ItemsTypes {
    None = -1,
    Weapon = 0,
    PatronContainer = 1,
    Clothes = 2,
    Accessory = 3,
    Ability = 4,
    Pack = 5,
    Bonus = 6,
    PowerUp = 7,
    Vehicle = 8,
    Money = 9,
};

}  // namespace Game::Items
