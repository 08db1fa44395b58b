/*
 * Times the blows of a melee weapon. GetMeleeAttackState draws one of the animations at random,
 * and MeleeAttack, given a state, starts two delayed routines that open and close the matching
 * damage trigger. InitUpgrades must run before speeds are applied, since it records the unscaled
 * delay and lengths from which UpdateDelay works.
 */
#include "combat/MeleeWeapon.h"

#include "combat/CombatStats.h"
#include "combat/EntityManager.h"
#include "combat/MeleeDamageTrigger.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "player/HitEntity.h"
#include "player/StatsManager.h"

namespace Game::Weapons {

void MeleeWeapon::Start() {
    Archetype = WeaponArchetype::Melee;
    Weapon::Start();
    // Start and Init both make this check, so setup happens once whichever comes first. A second
    // pass would record values already shortened by attack speed as the base.
    if (!upgradesInited_) InitUpgrades();
}

void MeleeWeapon::InitUpgrades() {
    Archetype = WeaponArchetype::Melee;
    ApplyDefaults();
    upgradesInited_ = true;
    animationsLength.clear();
    for (const MeleeAnim& a : MeleeAnimations) animationsLength.push_back(a.AnimationLength);
    baseDelay = AttackDelay;
    pending_.assign(MeleeAnimations.size(), {});
    for (MeleeAnim& a : MeleeAnimations)
        if (MeleeDamageTrigger* t = a.DamageTrigger.Get()) {
            t->Init(this);
            // Each trigger holds its own copy of the damage, which SetDamage also has to keep in
            // step.
            t->Damage = Damage;
            t->SetAttackStatus(false);
        }
    meleeWeaponPlayerAttackSpeed = 1.f;
    if (IsPlayer(WeaponOwner())) UpdateStats();
}

void MeleeWeapon::UpdateDelay(float attackSpeed) {
    // A missing stat row reads 0; dividing by it would stop the weapon for good.
    if (!upgradesInited_ || attackSpeed <= 0.f) return;
    // Always divides the recorded base, so speeds do not compound. A base of 1 s becomes 0.8 s at
    // speed 1.25, and 0.5 s at a later speed of 2, not 0.4 s.
    AttackDelay = baseDelay / attackSpeed;
    for (size_t i = 0; i < MeleeAnimations.size() && i < animationsLength.size(); ++i)
        MeleeAnimations[i].AnimationLength = animationsLength[i] / attackSpeed;
}

void MeleeWeapon::UpdateStats() {
    const auto* stats = Character::Stats::StatsManager::Instance();
    if (!stats) return;
    const float speed = stats->GetPlayerStat(Character::Stats::StatsList::MeleeWeaponAttackSpeed);
    // Only a speed above the highest applied so far has an effect. That mark starts at 1, so a
    // stat of 1 or less leaves the weapon at its base pace.
    if (speed > meleeWeaponPlayerAttackSpeed) {
        UpdateDelay(speed);
        meleeWeaponPlayerAttackSpeed = speed;
    }
}

MeleeWeapon::MeleeAttackState MeleeWeapon::GetMeleeAttackState() {
    // Idle means wait for the cooldown; None means there is nothing to play.
    if (IsOnCooldown()) return MeleeAttackState::Idle;
    if (MeleeAnimations.empty()) return MeleeAttackState::None;
    animationRandom = engine::Random::Range(0, static_cast<int>(MeleeAnimations.size()));
    return MeleeAnimations[size_t(animationRandom)].AnimationState;
}

void MeleeWeapon::Init() {
    Archetype = WeaponArchetype::Melee;
    Weapon::Init();
    if (!upgradesInited_) InitUpgrades();
    for (MeleeAnim& a : MeleeAnimations)
        if (MeleeDamageTrigger* t = a.DamageTrigger.Get()) {
            t->Init(this);
            // Undoes the switching off in DeInit.
            t->gameObject().SetActive(true);
            t->SetAttackStatus(false);
            t->Damage = Damage;
        }
}

void MeleeWeapon::DeInit() {
    Weapon::DeInit();
    for (MeleeAnim& a : MeleeAnimations)
        if (MeleeDamageTrigger* t = a.DamageTrigger.Get()) {
            t->SetAttackStatus(false);
            // A trigger on the weapon's own object only has its collider disabled, as deactivating
            // that object would take the whole weapon with it.
            if (&t->gameObject() != &gameObject()) t->gameObject().SetActive(false);
        }
}

engine::Routine MeleeWeapon::SwitchTrigger(MeleeDamageTrigger* trigger, float delay, bool status) {
    // Held weakly because the trigger may be destroyed during the wait.
    engine::Weak<MeleeDamageTrigger> t = trigger;
    co_await engine::WaitSeconds(delay);
    if (MeleeDamageTrigger* live = t.Get()) live->SetAttackStatus(status);
}

void MeleeWeapon::MeleeAttack(int attackState) {
    if (!IsActiveAndEnabled()) return;
    // Keeps one list of routines per animation, even if the number of animations has changed since
    // setup.
    if (pending_.size() != MeleeAnimations.size()) pending_.assign(MeleeAnimations.size(), {});
    bool struck = false;
    for (size_t i = 0; i < MeleeAnimations.size(); ++i) {
        MeleeAnim& a = MeleeAnimations[i];
        if (static_cast<int>(a.AnimationState) != attackState) continue;
        lastAttackTime = engine::Time::Now();
        // A new strike owns the trigger: an older strike's pending switch-off must not cut it short.
        for (engine::RoutineId id : pending_[i]) StopRoutine(id);
        pending_[i].clear();
        if (MeleeDamageTrigger* t = a.DamageTrigger.Get()) {
            // The trigger is live from a fifth of the clip to its end: for a 1 s clip, from 0.2 s
            // to 1 s. The length is already scaled, so the window shrinks with attack speed.
            pending_[i].push_back(StartRoutine(SwitchTrigger(t, a.AnimationLength / 5.f, true)));
            pending_[i].push_back(StartRoutine(SwitchTrigger(t, a.AnimationLength, false)));
        }
        struck = true;
        RaisePerformAttack();
    }
    // Several animations may share a state and each starts its own trigger, but the strike counts
    // as one shot.
    if (struck) ++CombatStats::Shots;
    if (Character::HitEntity* player = WeaponOwner(); IsPlayer(player))
        Character::Extras::EntityManager::Instance()->OverallAlarm(player, nullptr, transform().Position(), AlarmRange);
}

void MeleeWeapon::SetDamage(float newDamage) {
    Damage = newDamage;
    for (MeleeAnim& a : MeleeAnimations)
        if (MeleeDamageTrigger* t = a.DamageTrigger.Get()) t->Damage = newDamage;
}

}  // namespace Game::Weapons
