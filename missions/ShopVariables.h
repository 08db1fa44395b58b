#pragma once
// The shop data of a catalogue item.
#include <string>

namespace Game::Items {

struct ShopVariables {
    bool isDivision = false;
    bool HideInShop = false;
    int price = 0;
    bool gemPrice = false;
    bool InstantEquip = false;
    std::string Name;
    // 0 unlimited purchases, 1 a single one, 2 or more a cap on the bought count.
    int MaxAmount = 1;
    // What one give adds to the bought count.
    int PerStackAmount = 1;
};

}  // namespace Game::Items
