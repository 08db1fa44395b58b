/*
 * Turns combo reports from the manager into effects and updates of the combo meter, for one weapon
 * or for the overall chain. Start subscribes to the combo, death and vehicle events, and OnDestroy
 * takes the same subscriptions back. A finisher or DisallowCombo closes the gate comboAllowed
 * until stopCDTime, and a later call of AutoAllowCombo opens it again.
 */
#include "combat/SpecialWeaponComboController.h"

#include "combat/BaseComboEffect.h"
#include "combat/ComboStats.h"
#include "combat/Weapon.h"
#include "core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "player/Player.h"
#include "player/PlayerDieManager.h"

#include <string>

using Game::Character::Player;
using Game::Character::PlayerDieManager;

void SpecialWeaponComboController::Start() {
    if (ComboManager* m = ComboManager::Instance()) {
        manager = m;
        // OnDestroy picks the chain by the same flag, so WeaponDependent must not change in
        // between or the handle would be removed from the wrong event.
        auto& chain = WeaponDependent ? m->WeaponComboEvent : m->OverallComboEvent;
        comboHandle = chain.Add([this](const ComboManager::ComboInfo& info) { OnCombo(info); });
    }
    if (WeaponDependent) {
        if (!LinkedWeapon) LinkedWeapon = GetComponent<Game::Weapons::Weapon>();
        if (!LinkedWeapon) {
            // No end time is set, so AutoAllowCombo does not lift this ban by itself.
            comboAllowed = false;
            if (DebugLog) engine::Log::Error("{}: a weapon's combo needs a weapon", gameObject().Name());
        }
    }
    if (auto* deaths = PlayerDieManager::Instance())
        dieHandle = deaths->PlayerDiedEvent.Add([this](float at) { OnPlayerDie(at); });
    // Every combo weapon hears the trips, not only the one started last: each has effects to stop.
    if (Player* p = Player::Current()) {
        player = p;
        vehicleHandle = p->PlayerGetInOutVehicleEvent.Add([this](bool isIn) { OnPlayerEnterVehicle(isIn); });
    }
}

void SpecialWeaponComboController::OnDestroy() {
    // A handle of zero means that the subscription was never made.
    if (ComboManager* m = manager.Get(); m && comboHandle)
        (WeaponDependent ? m->WeaponComboEvent : m->OverallComboEvent).Remove(comboHandle);
    if (auto* deaths = PlayerDieManager::Instance(); deaths && dieHandle) deaths->PlayerDiedEvent.Remove(dieHandle);
    if (Player* p = player.Get(); p && vehicleHandle) p->PlayerGetInOutVehicleEvent.Remove(vehicleHandle);
    comboHandle = dieHandle = vehicleHandle = 0;
}

void SpecialWeaponComboController::OnCombo(const ComboManager::ComboInfo& comboInfo) {
    ComboManager* m = manager.Get();
    const Game::Weapons::Weapon* weapon = LinkedWeapon.Get();
    // A refused combo also clears the meter. Past this check a weapon-dependent controller is sure
    // to have its weapon, which the name lookup below relies on.
    if (!comboAllowed || (WeaponDependent && (!weapon || comboInfo.WeaponNameInList != weapon->WeaponNameInList))) {
        if (m) m->UpdateComboMeter(0, {}, true);
        return;
    }
    std::string name(EnumName(comboInfo.WeaponNameInList));
    if (WeaponDependent) name = weapon->Name.empty() ? std::string(EnumName(weapon->WeaponNameInList)) : weapon->Name;
    if (DebugLog) engine::Log::Info("X{} COMBO with {}!", comboInfo.ComboMultiplier, name);
    if (m) m->UpdateComboMeter(comboInfo.ComboMultiplier, name, false);

    for (const ComboEffectTrigger& trigger : comboEffectTriggers) {
        // Each trigger up to the reached multiplier fires, not just the highest: at X5, triggers
        // for 2, 3 and 5 run and one for 8 does not.
        if (trigger.ComboTriggerMultiplier > comboInfo.ComboMultiplier) continue;
        for (const auto& w : trigger.ComboEffects) {
            ComboManager::BaseComboEffect* effect = w.Get();
            if (!effect) continue;
            if (effect->IsFinisher) {
                // Has to come before StartEffect, or the finisher would stop itself. It also ends
                // effects started earlier in this loop, while those after it still start, since
                // the gate is tested just once on entry.
                StopAllEffects();
                stopCDTime = engine::Time::Now() + effect->EffectDuration;
                comboAllowed = false;
            }
            effect->StartEffect(comboInfo);
            ++ComboStats::EffectsFired;
        }
    }
}

void SpecialWeaponComboController::StopAllEffects() {
    for (const ComboEffectTrigger& trigger : comboEffectTriggers)
        for (const auto& w : trigger.ComboEffects)
            if (ComboManager::BaseComboEffect* effect = w.Get()) effect->StopEffect();
}

// The new end time replaces the old one even when it is earlier: 1 second asked with 5 still to
// run leaves 1. Effects already running go on.
void SpecialWeaponComboController::DisallowCombo(float cooldown) {
    stopCDTime = engine::Time::Now() + cooldown;
    comboAllowed = false;
}

void SpecialWeaponComboController::AutoAllowCombo() {
    // Zero stands for no cooldown pending. A finisher of 4 seconds started at 100 keeps the gate
    // closed until the first call at 104 or later.
    if (stopCDTime == 0 || engine::Time::Now() < stopCDTime) return;
    stopCDTime = 0;
    comboAllowed = true;
    if (ComboManager* m = manager.Get()) {
        // Clears the count gathered during the cooldown, so the next combo does not build on it.
        m->ResetWeaponCombo();
        m->UpdateComboMeter(0, {}, true);
    }
}

void SpecialWeaponComboController::OnPlayerDie(float) { StopAllEffects(); }

// Getting in and getting out both stop the effects; a running cooldown is left alone.
void SpecialWeaponComboController::OnPlayerEnterVehicle(bool) { StopAllEffects(); }
