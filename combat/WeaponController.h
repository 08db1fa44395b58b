#pragma once
// The weapon owner of the player character: its slots, the current weapon taken into use and put
// away, attack requests recorded for the animation to perform, hits applied with the player's
// multipliers, the HUD's weapon icon and ammunition text, and the equip operations.
#include "combat/WeaponSet.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "player/HitEntity.h"

#include <vector>

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine
namespace Game::Items {
class GameItemWeapon;
}
namespace Game::Character {
class HitEntity;
}

namespace Game::Weapons {

class MeleeWeapon;
class RangedWeapon;
class Weapon;

class WeaponController : public engine::Behaviour {
public:
    bool DebugLog = false;
    engine::Weak<engine::AudioSource> AudioSource;
    engine::Weak<Character::HitEntity> Owner;
    engine::Weak<engine::Text> AmmoText;
    engine::Weak<engine::Image> WeaponImage;
    std::vector<engine::Weak<Weapon>> Weapons;
    engine::Weak<Weapon> StartWeapon;
    Weapons::WeaponSet WeaponSet;
    int currentSlotIndex = 0;
    int currentWeaponIndex = 0;
    AttackTargetParameters attackTargetParameters;
    // Whether the owner is the player (found on the same object or set by the player's set-up).
    bool IsPlayerController = false;
    float meleeWeaponDamageMultipler = 1.f;

    // The controller of the player's body initialised last.
    static WeaponController* PlayerController() { return PlayerSlot().Get(); }

    void OnDestroy() override;
    // The current weapon's cartridge goes back to its stored reserve before the scene is torn down.
    void OnApplicationQuit() override { Deinitialization(); }

    void Initialization();
    void Deinitialization();

    Weapon* CurrentWeapon() const { return currentWeapon_.Get(); }
    void ChooseSlot(int slotIndex);
    void ActivateFists();
    void ShowWeapon();
    void HideWeapon();
    bool CheckIsThisWeaponControllerWeapon(const Weapon* weapon) const { return weapon && weapon == CurrentWeapon(); }
    void CheckReloadOnWakeUp();
    void Aim() {}
    void Hold() {}

    // List-based selection over Weapons.
    void InitWeapon(int index);
    void SwitchWeapon(bool right);
    void GetWeapon(int index);
    bool ActivateWeaponByType(WeaponArchetype archetype);
    void AddWeaponInList(Weapon* newWeapon);
    void RemoveWeaponFromList(Weapon* oldWeapon);

    // Attack requests; ignored without a current weapon. Performed later by the animation.
    void Attack();
    void Attack(Character::HitEntity* entity);
    void Attack(const engine::Vec3& direction);
    void AttackWithWeapon();
    void MeleeWeaponAttack(int attackState);

    void UpdateAmmoText(RangedWeapon* rangedWeapon);
    void UpdateAmmoText();
    void UpdatePlayerStats();

    static WeaponSlotTypes GetTargetSlot(const Weapon* incWeapon);
    bool WeaponSlotIsEmpty(int targetSlotIndex) const { return WeaponSet.SlotIsEmpty(targetSlotIndex); }
    // Returns the item id the slot held before (0 when none), or -1 when the set is locked or the
    // slot index is outside the slots.
    int EquipWeapon(Items::GameItemWeapon* weaponItem, int slotIndex, bool temporary);
    void UnEquipWeapon(int slotIndex);
    void UpdateWeaponSlotPlaceholder(int slotIndex);
    void LockWeponSet() { WeaponSet.Locked = true; }
    void UnlockWeponSet() { WeaponSet.Locked = false; }

private:
    static engine::Weak<WeaponController>& PlayerSlot() {
        static engine::Weak<WeaponController> slot;
        return slot;
    }
    void TakeIntoUse();
    void PutAway(Weapon* weapon);
    void OnInflictDamage(Weapon* weapon, Character::HitEntity* owner, Character::HitEntity* victim,
                         const engine::Vec3& hitPos, const engine::Vec3& hitVector, float defenceReduction);
    void OnPerformAttack(Weapon* weapon);
    void SetAmmoTextShown(bool shown);

    engine::Weak<Weapon> currentWeapon_;
};

}  // namespace Game::Weapons
