/*
 * Answers questions about a character's slots by scanning them in order, so the lowest matching
 * index wins.
 */
#include "combat/WeaponSet.h"

#include "engine/scene/GameObject.h"
#include "missions/GameItem.h"
#include "missions/ShopManager.h"

namespace Game::Weapons {

bool WeaponSlot::Available() const {
    const Items::GameItem* item = BuyToUnlock.Get();
    return !item || Shop::ShopManager::BoughtAlredy(item->ID);
}

// The pointer goes into the Slots vector, so adding or removing slots can leave it dangling.
WeaponSlot* WeaponSet::GetFirstSlotOfType(WeaponSlotTypes type) {
    const int i = FirstSlotOfType(type);
    return i < 0 ? nullptr : &Slots[static_cast<size_t>(i)];
}

int WeaponSet::FirstSlotOfType(WeaponSlotTypes type) const {
    for (size_t i = 0; i < Slots.size(); ++i)
        if (Slots[i].WeaponSlotType == type) return static_cast<int>(i);
    return -1;
}

engine::GameObject* WeaponSet::WeaponInSlot(int index) const {
    return ValidIndex(index) ? Slots[static_cast<size_t>(index)].WeaponPrefab.Get() : nullptr;
}

// Universal slots compete on equal terms with exact ones: if slot 1 is Universal and slot 2 has
// the type, both open and empty, the result is 1.
int WeaponSet::GetEmptySlotOfTypeInt(WeaponSlotTypes type) const {
    for (size_t i = 0; i < Slots.size(); ++i) {
        const WeaponSlot& s = Slots[i];
        if ((s.WeaponSlotType == type || s.WeaponSlotType == WeaponSlotTypes::Universal) && s.Available() &&
            !s.WeaponPrefab)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace Game::Weapons
