#pragma once
// The hero's ability slots: 3 for active abilities (used by a button) and 5 for passive ones
// (always on). An ability is switched on when it is put into a slot and off when it leaves; the
// slots are mirrored into the equipped set of the store profile.
#include "engine/scene/Object.h"

#include <vector>

namespace Game::Items {
class GameItemAbility;
class GameItemSkin;
}  // namespace Game::Items

namespace Game::Character::Superpowers {

class PlayerAbilityManager {
public:
    using Slots = std::vector<engine::Weak<Game::Items::GameItemAbility>>;

    static inline Slots ActiveAbilities = Slots(3);
    static inline Slots PasiveAbilities = Slots(5);

    // Into the slot of the item's kind; the previous item is switched off before the new one on.
    // A slot number outside the kind's slots throws.
    static void AddAbility(Game::Items::GameItemAbility* ability, int slotNumber);
    // Empties the slot holding an item with the same id; the slots are saved in every case.
    static void RemoveAbility(Game::Items::GameItemAbility* ability);
    static bool IsAbilityAdded(const Game::Items::GameItemAbility* ability);
    // False when another slotted ability needs the outfit item.
    static bool SkinCanBeRemoved(const Game::Items::GameItemSkin* skin,
                                 const Game::Items::GameItemAbility* ability);
    static void SaveAbilities();
    // Fills the slots from the equipped set, without switching the items on; a stored 0 leaves
    // the slot as it is.
    static void LoadAbilities();
    static void EnableEbilities();
    // The progress resets: every slotted item is switched off and its slot emptied.
    static void ClearAbilities();
};

}  // namespace Game::Character::Superpowers
