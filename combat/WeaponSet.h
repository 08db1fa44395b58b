#pragma once
// A character's weapon slots, and the attack request its controller records for the animation.
#include "combat/WeaponArchetype.h"
#include "engine/math/Types.h"
#include "engine/scene/Object.h"
#include "player/HitEntity.h"

#include <vector>

namespace engine {
class GameObject;
}
namespace Game::Items {
class GameItem;
}

namespace Game::Weapons {

class Weapon;

struct AttackTargetParameters {
    Weapons::AttackMethod AttackMethod = Weapons::AttackMethod::None;
    engine::Weak<Character::HitEntity> Victim;
    engine::Vec3 Direction{0.f};
};

struct WeaponSlot {
    WeaponSlotTypes WeaponSlotType = WeaponSlotTypes::None;
    // The weapon template the slot holds, or none.
    engine::Weak<engine::GameObject> WeaponPrefab;
    // The pooled instance made from the template, hanging under the placeholder.
    engine::Weak<Weapon> WeaponInstance;
    engine::Weak<engine::GameObject> Placeholder;
    // None: the slot is always open.
    engine::Weak<Items::GameItem> BuyToUnlock;

    bool Available() const;
};

struct WeaponSet {
    std::vector<WeaponSlot> Slots;
    bool Locked = false;

    WeaponSlot* GetFirstSlotOfType(WeaponSlotTypes type);
    int FirstSlotOfType(WeaponSlotTypes type) const;
    // None for an index outside the slots.
    engine::GameObject* WeaponInSlot(int index) const;
    bool SlotIsEmpty(int index) const { return WeaponInSlot(index) == nullptr; }
    // The first open, empty slot of the type or Universal; -1 when there is none.
    int GetEmptySlotOfTypeInt(WeaponSlotTypes type) const;
    bool ValidIndex(int index) const { return index >= 0 && index < static_cast<int>(Slots.size()); }
};

}  // namespace Game::Weapons
