/*
 * Keeps one weapon of a pooled case live in a character's hands and stands between the behaviour's
 * wish to attack and the weapon's own events. Init fetches the case and picks a weapon;
 * UpdateAttackState then reports what that weapon allows, Attack notes the victim, and
 * AttackWithWeapon or MeleeWeaponAttack later sets the weapon off. The weapon answers through
 * callbacks installed by ChangeWeapon, which play sounds, start muzzle effects and pass damage to
 * the victim. Those callbacks hold a raw pointer to the controller, so DeInit unhooks them before
 * it gives the case back to the pool.
 */
#include "combat/SmartHumanoidWeaponController.h"

#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/CombatStats.h"
#include "combat/FightStats.h"
#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/SpecificNPCLinks.h"
#include "combat/WeaponForSmartHumanoidNPC.h"
#include "combat/WeaponManager.h"
#include "core/PoolManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "player/HitEntity.h"

namespace Game::Enemy {

using Game::Character::AttackState;
using Game::Character::HitEntity;
using Game::Character::CharacterController::MeleeAttackState;
using Game::Character::CharacterController::RangedAttackState;
using Game::Weapons::MeleeWeapon;
using Game::Weapons::RangedWeapon;
using Game::Weapons::Weapon;
using Game::Weapons::WeaponArchetype;

void SmartHumanoidWeaponController::Init(BaseNPC* controlledNPC) {
    controllerOwner_ = controlledNPC ? controlledNPC->StatusNpc.Get() : nullptr;
    if (!WeaponAudio && controlledNPC) WeaponAudio = controlledNPC->GetComponent<engine::AudioSource>();
    const SpecificNPCLinks* links = controlledNPC ? controlledNPC->SpecificNpcLinks.Get() : nullptr;
    usingWeapons_ = links ? links->UsingWeapons.Get() : nullptr;
    attackTargetParameters_ = {};
    PoolManager* pool = PoolManager::Instance();
    if (engine::GameObject* caseTemplate = usingWeapons_.Get(); caseTemplate && pool) {
        if (auto* weaponCase = pool->GetFromPool<WeaponForSmartHumanoidNPC>(caseTemplate)) {
            weaponCase->transform().SetParent(&transform(), false);
            // A pooled case may still carry the pose of its last use, so it is put back to zero
            // offset and no turn under the new parent.
            weaponCase->transform().SetLocalPositionAndRotation(engine::Vec3(0.f), engine::Quat(1.f, 0.f, 0.f, 0.f));
            currentInitedWeapons_ = weaponCase;
            weaponCase->Init(controlledNPC, this);
        }
    }
    // The case is set up first because this choice reads Weapons. A lone weapon goes straight to
    // ChangeWeapon: with empty hands ActivateWeaponByType refuses a list shorter than two, which
    // would leave that weapon unused.
    if (Weapons.size() == 1)
        ChangeWeapon(Weapons.front().Get());
    else if (!ActivateWeaponByType(WeaponArchetype::Ranged))
        ActivateWeaponByType(WeaponArchetype::Melee);
}

void SmartHumanoidWeaponController::DeInit() {
    controllerOwner_.Reset();
    // Must come before currentWeapon_ is reset, since it finds the weapon to unhook through that
    // handle, and before the case returns to the pool.
    TearDownCurrent();
    currentWeapon_.Reset();
    if (WeaponForSmartHumanoidNPC* weaponCase = currentInitedWeapons_.Get()) {
        weaponCase->DeInit();
        if (PoolManager* pool = PoolManager::FindInstance()) pool->ReturnToPool(&weaponCase->gameObject());
    }
    currentInitedWeapons_.Reset();
    Weapons.clear();
    attackTargetParameters_ = {};
    attackState_.Clear();
}

// Empty hands count as melee, so callers get a usable kind without checking for a weapon.
WeaponArchetype SmartHumanoidWeaponController::CurrentArchetype() const {
    const Weapon* w = CurrentWeapon();
    return w ? w->Archetype : WeaponArchetype::Melee;
}

void SmartHumanoidWeaponController::TearDownCurrent() {
    Weapon* w = CurrentWeapon();
    if (!w) return;
    // Cleared before the weapon's DeInit, so nothing it raises there can start an attack effect or
    // book a hit. A callback left in place could later call a controller that no longer exists.
    w->PerformAttackEvent = nullptr;
    w->InflictDamageEvent = nullptr;
    w->DeInit();
    if (auto* ranged = dynamic_cast<RangedWeapon*>(w)) ranged->RechargeStartedEvent = nullptr;
    w->gameObject().SetActive(false);
}

void SmartHumanoidWeaponController::ChangeWeapon(Weapon* newWeapon) {
    // Choosing the weapon already held does nothing, so it is not initialised a second time and
    // its callbacks stay as they are.
    if (!newWeapon || newWeapon == CurrentWeapon()) return;
    TearDownCurrent();
    currentWeapon_ = newWeapon;
    newWeapon->gameObject().SetActive(true);
    newWeapon->Init();
    newWeapon->PerformAttackEvent = [this](Weapon* weapon) { PerformAttackEvent(weapon); };
    newWeapon->InflictDamageEvent = [this](Weapon* weapon, HitEntity* owner, HitEntity* victim,
                                           const engine::Vec3& pos, const engine::Vec3& vec, float reduction) {
        InflictDamageEvent(weapon, owner, victim, pos, vec, reduction);
    };
    if (auto* ranged = dynamic_cast<RangedWeapon*>(newWeapon))
        ranged->RechargeStartedEvent = [this](Weapon* weapon) { RechargeStartedEvent(weapon); };
}

// Succeeds at once when the held weapon is already of that kind, even with no ammunition left;
// CheckCurrentWeaponAmmoExist answers that question separately. A character with just a pistol
// therefore gets true for Ranged and false for Melee.
bool SmartHumanoidWeaponController::ActivateWeaponByType(WeaponArchetype newWeaponArchetype) {
    if (const Weapon* current = CurrentWeapon(); current && current->Archetype == newWeaponArchetype) return true;
    if (Weapons.size() < 2) return false;
    for (const auto& handle : Weapons) {
        Weapon* w = handle.Get();
        if (!w || w->Archetype != newWeaponArchetype) continue;
        // A dry firearm is passed over in favour of the next one: with a rifle at 0 and a pistol
        // at 12, both in the list, the pistol is taken.
        if (auto* ranged = dynamic_cast<RangedWeapon*>(w); ranged && ranged->AmmoCount() == 0) continue;
        ChangeWeapon(w);
        return true;
    }
    return false;
}

// Empty hands also give true, because the cast of a null weapon yields no firearm.
bool SmartHumanoidWeaponController::CheckCurrentWeaponAmmoExist() const {
    const auto* ranged = dynamic_cast<const RangedWeapon*>(CurrentWeapon());
    return !ranged || ranged->AmmoCount() > 0;
}

AttackState SmartHumanoidWeaponController::UpdateAttackState(bool attack) {
    attackState_.Clear();
    Weapon* w = CurrentWeapon();
    auto* ranged = dynamic_cast<RangedWeapon*>(w);
    // Filled in even without a wish to attack, so the reader of the state still knows which kind
    // of firearm is held.
    if (ranged) attackState_.RangedWeaponType = ranged->RangedWeaponType;
    if (attack && ranged) {
        attackState_.Aim = true;
        attackState_.RangedAttackState = ranged->GetRangedAttackState();
        // Aim stays true while the firearm is cooling down or reloading; CanAttack is true for
        // Shoot alone.
        attackState_.CanAttack = attackState_.RangedAttackState == RangedAttackState::Shoot;
    } else if (attack) {
        if (auto* melee = dynamic_cast<MeleeWeapon*>(w)) {
            attackState_.MeleeWeaponType = melee->MeleeType;
            // During the cooldown the weapon is not asked for a blow, and Idle stands in for its
            // answer. CanAttack then follows from the sign of the resulting state.
            attackState_.MeleeAttackState = melee->IsOnCooldown() ? MeleeAttackState::Idle : melee->GetMeleeAttackState();
            attackState_.CanAttack = static_cast<int>(attackState_.MeleeAttackState) >= 0;
        }
    }
    return attackState_;
}

void SmartHumanoidWeaponController::Attack(HitEntity* entity) {
    attackTargetParameters_.AttackMethod = Game::Weapons::AttackMethod::AttackEntity;
    attackTargetParameters_.Victim = entity;
}

// Carries out what Attack recorded earlier. The victim is looked up again here because it may have
// gone in between, and then nothing is fired.
void SmartHumanoidWeaponController::AttackWithWeapon() {
    Weapon* w = CurrentWeapon();
    HitEntity* victim = attackTargetParameters_.Victim.Get();
    if (!w || !victim || attackTargetParameters_.AttackMethod != Game::Weapons::AttackMethod::AttackEntity) return;
    w->Attack(controllerOwner_.Get(), victim);
}

// Takes its blow from the animation's state number and does not use the victim recorded by Attack.
// With a firearm or empty hands it does nothing.
void SmartHumanoidWeaponController::MeleeWeaponAttack(int attackState) {
    if (auto* melee = dynamic_cast<MeleeWeapon*>(CurrentWeapon())) {
        melee->MeleeAttack(attackState);
    }
}

// Switches off just the weapon's object: it stays the current weapon with its callbacks hooked, so
// ShowWeapon can bring it back without another ChangeWeapon.
void SmartHumanoidWeaponController::HideWeapon() {
    if (Weapon* w = CurrentWeapon()) w->gameObject().SetActive(false);
}

void SmartHumanoidWeaponController::ShowWeapon() {
    if (Weapon* w = CurrentWeapon()) w->gameObject().SetActive(true);
}

void SmartHumanoidWeaponController::PerformAttackEvent(Weapon* weapon) {
    if (!weapon) return;
    ++FightStats::Attacks;
    weapon->PlayAttackSound(WeaponAudio.Get());
    if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon); ranged && ranged->Muzzle)
        if (Game::Weapons::WeaponManager* m = Game::Weapons::WeaponManager::Instance())
            m->StartShootSFX(ranged->MuzzleTransform(), ranged->ShotSfx);
}

void SmartHumanoidWeaponController::InflictDamageEvent(Weapon* weapon, HitEntity* owner, HitEntity* victim,
                                                       const engine::Vec3& hitPos, const engine::Vec3& hitVector,
                                                       float defenceReduction) {
    // The owner is not required, but without a victim neither hit counter moves.
    if (!weapon || !victim) return;
    ++Game::Weapons::CombatStats::Hits;
    ++FightStats::Hits;
    victim->OnHit(weapon->WeaponDamageType, owner, weapon->Damage, hitPos, hitVector, defenceReduction);
}

void SmartHumanoidWeaponController::RechargeStartedEvent(Weapon* weapon) {
    if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon)) ranged->PlayRechargeSound(WeaponAudio.Get());
}

void SmartHumanoidWeaponController::OnEnable() {
    if (auto* ranged = dynamic_cast<RangedWeapon*>(CurrentWeapon()); ranged && ranged->IsCartridgeEmpty())
        ranged->RechargeFinish();
}

void SmartHumanoidWeaponController::Update() {
    if (DebugLog)
        if (const Weapon* w = CurrentWeapon()) engine::Log::Info("{}", w->Name);
}

}  // namespace Game::Enemy
