/*
 * Manages a character's weapon in hand: swaps it, wires its events and carries its hits to the
 * victims. The current weapon comes from a slot of WeaponSet or from the plain Weapons list; a
 * full swap runs PutAway, changes the pointer, then runs TakeIntoUse. Attacking has two stages: an
 * Attack overload records a request, and AttackWithWeapon hands it to the weapon, whose events
 * come back through OnPerformAttack and OnInflictDamage. Equipping fills a slot with a pooled
 * instance and, unless it is temporary, saves the loadout. A locked set refuses choosing,
 * equipping and unequipping.
 */
#include "combat/WeaponController.h"

#include "camera/effects/EffectManager.h"
#include "camera/effects/FireKick.h"
#include "combat/CombatStats.h"
#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponManager.h"
#include "core/PoolManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/GameItemWeapon.h"
#include "missions/Loadout.h"
#include "missions/PlayerStoreProfile.h"
#include "player/HitEntity.h"
#include "player/StatsManager.h"

#include <string>

namespace Game::Weapons {

using Character::HitEntity;

namespace {
// Equipping and unequipping both build the key here, so they meet the same loadout record: slot 2
// gives the prefix followed by "2".
std::string SlotKey(int slotIndex) { return std::string(Shop::Loadout::WeaponsKeyPrefix) + std::to_string(slotIndex); }
}  // namespace

void WeaponController::OnDestroy() { Deinitialization(); }

void WeaponController::Initialization() {
    Owner = GetComponent<HitEntity>();
    if (!Owner) engine::Log::Error("Can't find owner!");
    if (IsPlayerController) {
        PlayerSlot() = this;
        if (!AmmoText) engine::Log::Error("AmmoText is not set");
    }
    ActivateFists();
    attackTargetParameters.AttackMethod = AttackMethod::None;
    UpdatePlayerStats();
}

void WeaponController::Deinitialization() {
    if (Weapon* w = CurrentWeapon()) w->DeInit();
}

void WeaponController::TakeIntoUse() {
    Weapon* w = CurrentWeapon();
    if (!w) return;
    if (engine::Image* img = WeaponImage.Get(); img && w->image) img->sprite = w->image;
    w->gameObject().SetActive(true);
    // Init comes before the handlers are set, so an attack or damage event raised inside it would
    // not reach this controller.
    w->Init();
    w->PerformAttackEvent = [this](Weapon* weapon) { OnPerformAttack(weapon); };
    w->InflictDamageEvent = [this](Weapon* weapon, HitEntity* owner, HitEntity* victim, const engine::Vec3& pos,
                                   const engine::Vec3& vec, float reduction) {
        OnInflictDamage(weapon, owner, victim, pos, vec, reduction);
    };
    auto* ranged = dynamic_cast<RangedWeapon*>(w);
    // Ranged weapons without an energy cost show their ammo and report its changes; the others,
    // melee included, hide the caption.
    if (ranged && ranged->EnergyCost == 0.f) {
        ranged->AmmoChangedEvent = [this](Weapon* weapon) { UpdateAmmoText(dynamic_cast<RangedWeapon*>(weapon)); };
        ranged->RechargeStartedEvent = [this](Weapon* weapon) {
            if (auto* r = dynamic_cast<RangedWeapon*>(weapon)) r->PlayRechargeSound(AudioSource.Get());
        };
        SetAmmoTextShown(true);
        // The event reports later changes only, so the first count is written by hand.
        UpdateAmmoText(ranged);
    } else {
        SetAmmoTextShown(false);
    }
}

void WeaponController::PutAway(Weapon* weapon) {
    if (!weapon) return;
    // The handlers go before DeInit, so an attack or damage event raised during the clean-up is
    // not booked as a hit.
    weapon->PerformAttackEvent = nullptr;
    weapon->InflictDamageEvent = nullptr;
    weapon->DeInit();
    SetAmmoTextShown(false);
    weapon->gameObject().SetActive(false);
}

void WeaponController::SetAmmoTextShown(bool shown) {
    if (engine::Text* t = AmmoText.Get()) t->gameObject().SetActive(shown);
}

void WeaponController::ChooseSlot(int slotIndex) {
    if (WeaponSet.Locked) return;
    PutAway(CurrentWeapon());
    // An index outside the set leaves the character with no current weapon, and TakeIntoUse then
    // does nothing.
    currentWeapon_ = WeaponSet.ValidIndex(slotIndex) ? WeaponSet.Slots[size_t(slotIndex)].WeaponInstance.Get() : nullptr;
    TakeIntoUse();
    currentSlotIndex = slotIndex;
}

void WeaponController::ActivateFists() {
    if (WeaponSet.Locked) {
        Weapon* w = CurrentWeapon();
        const engine::Image* img = WeaponImage.Get();
        // The picture on the HUD serves as the mark that the locked weapon was already taken into
        // use. Without an image link or a weapon picture there is no such mark, and each call
        // takes it into use again.
        if (w && !(img && w->image && img->sprite == w->image)) TakeIntoUse();
        return;
    }
    PutAway(CurrentWeapon());
    // The fists are whatever sits in the first slot of type None. currentSlotIndex keeps its old
    // value here, so it can name a slot whose weapon is not in hand.
    const WeaponSlot* fists = WeaponSet.GetFirstSlotOfType(WeaponSlotTypes::None);
    currentWeapon_ = fists ? fists->WeaponInstance.Get() : nullptr;
    TakeIntoUse();
}

void WeaponController::ShowWeapon() {
    if (Weapon* w = CurrentWeapon()) w->gameObject().SetActive(true);
}

// Hides the object alone: the weapon stays current and keeps its handlers, so ShowWeapon can bring
// it back without TakeIntoUse.
void WeaponController::HideWeapon() {
    if (Weapon* w = CurrentWeapon()) w->gameObject().SetActive(false);
}

void WeaponController::CheckReloadOnWakeUp() {
    if (auto* r = dynamic_cast<RangedWeapon*>(CurrentWeapon()); r && r->IsCartridgeEmpty()) r->RechargeFinish();
}

void WeaponController::GetWeapon(int index) {
    if (Weapons.empty()) return;
    const int n = static_cast<int>(Weapons.size());
    // Wraps in both directions: with three weapons, -1 gives (-1 + 3) % 3 = 2 and 4 gives 1.
    // Adding n is needed because % keeps the minus sign in C++.
    Weapon* w = Weapons[size_t(((index % n) + n) % n)].Get();
    // An entry whose weapon is gone falls back to the first one in the list.
    currentWeapon_ = w ? w : Weapons.front().Get();
}

void WeaponController::InitWeapon(int index) {
    // Has to come before GetWeapon, which overwrites the pointer to the weapon being put away.
    PutAway(CurrentWeapon());
    GetWeapon(index);
    TakeIntoUse();
}

void WeaponController::SwitchWeapon(bool right) {
    const int n = static_cast<int>(Weapons.size());
    if (n < 2) return;
    currentWeaponIndex += right ? 1 : -1;
    // Stepping left from 0 with three weapons gives -1, then 2. To the right the index may grow
    // past the end, and GetWeapon wraps it: 3 picks entry 0.
    if (currentWeaponIndex < 0) currentWeaponIndex += n;
    InitWeapon(currentWeaponIndex);
}

// Moves the current pointer to the first match and nothing more: neither PutAway nor TakeIntoUse
// runs here. A ranged weapon without ammo is passed over, and a list of fewer than two weapons
// gives false.
bool WeaponController::ActivateWeaponByType(WeaponArchetype archetype) {
    if (Weapons.size() < 2) return false;
    for (auto& entry : Weapons) {
        Weapon* w = entry.Get();
        if (!w || w->Archetype != archetype) continue;
        if (archetype == WeaponArchetype::Ranged)
            if (auto* r = dynamic_cast<RangedWeapon*>(w); !r || r->AmmoCount() <= 0) continue;
        currentWeapon_ = w;
        return true;
    }
    return false;
}

void WeaponController::AddWeaponInList(Weapon* newWeapon) {
    for (auto& w : Weapons)
        if (w.Get() == newWeapon) return;
    Weapons.emplace_back(newWeapon);
}

void WeaponController::RemoveWeaponFromList(Weapon* oldWeapon) {
    for (auto it = Weapons.begin(); it != Weapons.end(); ++it)
        if (it->Get() == oldWeapon) {
            // The melee search needs at least two entries, so it runs before the erase: with two
            // weapons listed, it would fail afterwards. It doesn't change the list, so the
            // iterator stays valid.
            ActivateWeaponByType(WeaponArchetype::Melee);
            Weapons.erase(it);
            return;
        }
}

void WeaponController::Attack() {
    if (!CurrentWeapon()) return;
    attackTargetParameters.AttackMethod = AttackMethod::Attack;
}

void WeaponController::Attack(HitEntity* entity) {
    if (!CurrentWeapon()) return;
    attackTargetParameters.AttackMethod = AttackMethod::AttackEntity;
    attackTargetParameters.Victim = entity;
}

void WeaponController::Attack(const engine::Vec3& direction) {
    if (!CurrentWeapon()) return;
    attackTargetParameters.AttackMethod = AttackMethod::AttackByDirection;
    attackTargetParameters.Direction = direction;
}

// Carries out the recorded request and leaves it recorded, so a further call repeats it. Before
// the first request the method is None, which ends in the error below.
void WeaponController::AttackWithWeapon() {
    Weapon* w = CurrentWeapon();
    if (!w) return;
    HitEntity* owner = Owner.Get();
    switch (attackTargetParameters.AttackMethod) {
        case AttackMethod::Attack:
            w->Attack(owner);
            break;
        case AttackMethod::AttackByDirection:
            w->Attack(owner, attackTargetParameters.Direction);
            break;
        case AttackMethod::AttackEntity: {
            // A recorded victim that died or went back to its pool since is not attacked again.
            HitEntity* victim = attackTargetParameters.Victim.Get();
            if (victim && !victim->Dead && victim->gameObject().ActiveInHierarchy()) w->Attack(owner, victim);
            break;
        }
        default:
            engine::Log::Error("Unsupported attack method!");
    }
}

void WeaponController::MeleeWeaponAttack(int attackState) {
    if (auto* melee = dynamic_cast<MeleeWeapon*>(CurrentWeapon())) melee->MeleeAttack(attackState);
}

void WeaponController::OnInflictDamage(Weapon* weapon, HitEntity* owner, HitEntity* victim, const engine::Vec3& hitPos,
                                       const engine::Vec3& hitVector, float defenceReduction) {
    if (!victim || !weapon) return;
    // With a multiplier of 1.5, the player's melee weapon of damage 20 passes on 30, while a gun
    // of damage 20 passes on 20; other characters always use 1.
    const float mult = IsPlayerController && weapon->Archetype == WeaponArchetype::Melee ? meleeWeaponDamageMultipler : 1.f;
    ++CombatStats::Hits;
    victim->OnHit(weapon->WeaponDamageType, owner, mult * weapon->Damage, hitPos, hitVector, defenceReduction);
}

void WeaponController::OnPerformAttack(Weapon* weapon) {
    weapon->PlayAttackSound(AudioSource.Get());
    auto* ranged = dynamic_cast<RangedWeapon*>(weapon);
    if (!ranged) return;
    if (WeaponManager* m = WeaponManager::Instance()) m->StartShootSFX(ranged->MuzzleTransform(), ranged->ShotSfx);
    // The camera kick belongs to the registered player body alone; the muzzle effect above is
    // played for other shooters too.
    if (IsPlayerController && Weapon::IsPlayer(Owner.Get()))
        if (auto* effects = Character::Effects::EffectManager::Instance()) {
            auto* kick = effects->Create<Character::Effects::FireKick>();
            // The angle is set before Play, so the kick starts with this weapon's strength.
            kick->KickAngle = ranged->FireKickPower;
            kick->Play();
        }
}

void WeaponController::UpdateAmmoText(RangedWeapon* rangedWeapon) {
    // Other characters' controllers leave the ammo caption's text alone.
    if (!rangedWeapon || !IsPlayerController) return;
    if (engine::Text* t = AmmoText.Get()) t->text = rangedWeapon->AmmoCountText();
}

void WeaponController::UpdateAmmoText() {
    if (auto* r = dynamic_cast<RangedWeapon*>(CurrentWeapon())) UpdateAmmoText(r);
}

void WeaponController::UpdatePlayerStats() {
    if (!IsPlayerController) return;
    const auto* stats = Character::Stats::StatsManager::Instance();
    const float m = stats ? stats->GetPlayerStat(Character::Stats::StatsList::MeleeWeaponDamage) : 1.f;
    // A table without the row would zero every melee hit.
    meleeWeaponDamageMultipler = m > 0.f ? m : 1.f;
    // The slot at index 1 may hold a melee weapon with figures of its own to refresh; the index is
    // tested first because a set can be shorter.
    if (WeaponSet.ValidIndex(1))
        if (auto* melee = dynamic_cast<MeleeWeapon*>(WeaponSet.Slots[1].WeaponInstance.Get())) melee->UpdateStats();
}

// Chooses by Type, not by Archetype: a pistol and an SMG both go to Additional, a rifle and a
// shotgun to Main. No weapon at all gives Universal.
WeaponSlotTypes WeaponController::GetTargetSlot(const Weapon* incWeapon) {
    if (!incWeapon) return WeaponSlotTypes::Universal;
    switch (incWeapon->Type) {
        case WeaponTypes::None:
            return WeaponSlotTypes::None;
        case WeaponTypes::Melee:
            return WeaponSlotTypes::Melee;
        case WeaponTypes::Pistol:
        case WeaponTypes::SMG:
            return WeaponSlotTypes::Additional;
        case WeaponTypes::Rifle:
        case WeaponTypes::Shotgun:
            return WeaponSlotTypes::Main;
        case WeaponTypes::Heavy:
            return WeaponSlotTypes::Heavy;
    }
    return WeaponSlotTypes::Universal;
}

// Returns the item ID recorded for the slot before the call, 0 if there was none, or -1 when
// refused. A caller can keep that ID to know what a temporary weapon displaced.
int WeaponController::EquipWeapon(Items::GameItemWeapon* weaponItem, int slotIndex, bool temporary) {
    // A negative index (a slot type the set lacks) is refused like one past the end.
    if (WeaponSet.Locked || !WeaponSet.ValidIndex(slotIndex) || !weaponItem) return -1;
    const std::string key = SlotKey(slotIndex);
    // The old weapon is put away before its slot changes hands.
    if (slotIndex == currentSlotIndex) ActivateFists();
    auto& weapons = Shop::PlayerStoreProfile::CurrentLoadout.Weapons;
    const auto found = weapons.find(key);
    const int previous = found != weapons.end() ? found->second : 0;
    // A temporarily given weapon stays out of the loadout record, so no later save of the
    // loadout can keep it.
    if (!temporary) weapons[key] = weaponItem->ID;
    // The prefab has to be set first, since UpdateWeaponSlotPlaceholder spawns the instance from
    // it.
    WeaponSet.Slots[size_t(slotIndex)].WeaponPrefab = weaponItem->Weapon.Get();
    UpdateWeaponSlotPlaceholder(slotIndex);
    Weapon* instance = WeaponSet.Slots[size_t(slotIndex)].WeaponInstance.Get();
    // The instance is fetched after the respawn, so the flag lands on the new weapon; a temporary
    // one doesn't use finite ammo.
    if (auto* r = dynamic_cast<RangedWeapon*>(instance)) r->IsFiniteAmmo = !temporary;
    // A newly spawned melee weapon has not had the player's stats applied yet.
    if (dynamic_cast<MeleeWeapon*>(instance)) UpdatePlayerStats();
    if (!temporary) Shop::PlayerStoreProfile::SaveLoadout();
    return previous;
}

void WeaponController::UnEquipWeapon(int slotIndex) {
    if (WeaponSet.Locked || !WeaponSet.ValidIndex(slotIndex)) return;
    if (slotIndex == currentSlotIndex) ActivateFists();
    // The record is set to 0 instead of being erased; EquipWeapon reports 0 as the previous item
    // in both cases.
    Shop::PlayerStoreProfile::CurrentLoadout.Weapons[SlotKey(slotIndex)] = 0;
    WeaponSlot& slot = WeaponSet.Slots[size_t(slotIndex)];
    slot.WeaponPrefab = nullptr;
    if (Weapon* w = slot.WeaponInstance.Get())
        if (PoolManager* pool = PoolManager::FindInstance()) pool->ReturnToPool(&w->gameObject());
    slot.WeaponInstance = nullptr;
    Shop::PlayerStoreProfile::SaveLoadout();
}

void WeaponController::UpdateWeaponSlotPlaceholder(int slotIndex) {
    if (!WeaponSet.ValidIndex(slotIndex)) return;
    WeaponSlot& slot = WeaponSet.Slots[size_t(slotIndex)];
    PoolManager* pool = PoolManager::FindInstance();
    if (Weapon* old = slot.WeaponInstance.Get()) {
        // A weapon in hand is released before it returns to the pool, so the pooled object keeps
        // no attack or damage handler and the controller no pointer to it.
        if (old == CurrentWeapon()) PutAway(old), currentWeapon_ = nullptr;
        if (pool) pool->ReturnToPool(&old->gameObject());
    }
    slot.WeaponInstance = nullptr;
    engine::GameObject* prefab = slot.WeaponPrefab.Get();
    // With no prefab the slot simply ends up empty, as the old instance has already been dropped.
    if (!prefab || !pool) return;
    engine::GameObject* go = pool->GetFromPool(prefab);
    if (!go) return;
    // Without a placeholder the weapon hangs on the controller's own object, where the owner's
    // HitEntity is looked up too, so the weapon's Init can find it by searching upwards.
    engine::GameObject* holder = slot.Placeholder ? slot.Placeholder.Get() : &gameObject();
    go->transform().SetParent(&holder->transform(), false);
    // Position, rotation and scale are set relative to the holder, so nothing from the object's
    // earlier place carries over.
    go->transform().SetLocalPositionAndRotation(engine::Vec3(0.f), engine::Quat(1.f, 0.f, 0.f, 0.f));
    go->transform().SetLocalScale(engine::Vec3(1.f));
    slot.WeaponInstance = go->GetComponent<Weapon>();
    // The weapon waits hidden in its slot until it is chosen and TakeIntoUse activates it.
    go->SetActive(false);
}

}  // namespace Game::Weapons
